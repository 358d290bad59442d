/*
 * Paints a frame's 3D picture: a sky gradient, then the render list's meshes lit by one fixed
 * light. Draw fills the background with DrawSky, sets up the camera and passes the list to
 * DrawMeshes, which gets each mesh's buffers from Upload, new or already in meshes_.
 * ForgetUnheldMeshes closes the frame by freeing the buffers of meshes nobody else holds. The GL
 * context must be current for construction, drawing and destruction.
 */
#include "platform/window/SceneRenderer.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "platform/render/Camera.h"
#include "platform/render/RenderList.h"
#include "platform/window/GlProgram.h"

namespace engine {

namespace {

// Locations 0 and 1 must match the attribute pointers set in Upload.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 viewProjection;
uniform mat4 world;
uniform mat3 normalMatrix;
out vec3 worldNormal;
void main() {
    worldNormal = normalMatrix * normal;
    gl_Position = viewProjection * world * vec4(position, 1.0);
})";

// A face turned to the light gets its full colour, one 60 degrees off 0.35 + 0.65 * 0.5 = 0.675 of
// it, and one turned away 0.35. Interpolation shortens normals, hence the normalize.
constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 worldNormal;
uniform vec4 color;
uniform vec3 lightDirection;
out vec4 fragment;
void main() {
    float diffuse = max(dot(normalize(worldNormal), -lightDirection), 0.0);
    fragment = vec4(color.rgb * (0.35 + 0.65 * diffuse), color.a);
})";

// A full-screen triangle, darker towards the top.
constexpr const char* kSkyVertex = R"(#version 330 core
out float height;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    height = corner.y * 0.5 + 0.5;
    gl_Position = vec4(corner, 1.0, 1.0);
})";

// The vertex shader puts vertices 0, 1 and 2 at (-1, -1), (3, -1) and (-1, 3), so height runs from
// 0 at the screen's bottom edge to 1 at the top. A horizon channel of 0.8 thus goes from 1.0 down
// to 0.56.
constexpr const char* kSkyFragment = R"(#version 330 core
in float height;
uniform vec4 horizon;
out vec4 fragment;
void main() {
    fragment = vec4(mix(horizon.rgb * 1.25, horizon.rgb * 0.7, clamp(height, 0.0, 1.0)), 1.0);
})";

// The way the light travels, downwards; the shader negates it and relies on its unit length.
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.3f));

}  // namespace

SceneRenderer::SceneRenderer()
    : meshProgram_(LinkGlProgram(kMeshVertex, kMeshFragment)),
      skyProgram_(LinkGlProgram(kSkyVertex, kSkyFragment)) {
    // The sky has no vertex data, but a core profile cannot draw without a vertex array bound.
    glGenVertexArrays(1, &skyVertexArray_);
}

// GpuMesh has no destructor, so whoever drops an entry from meshes_ must call this first.
void SceneRenderer::GpuMesh::Release() const {
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vertexArray);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, gpu] : meshes_) {
        gpu.Release();
    }
    glDeleteVertexArrays(1, &skyVertexArray_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(skyProgram_);
}

const SceneRenderer::GpuMesh& SceneRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
    // Keyed by address, so vertices changed in place after the first upload are not seen; new
    // geometry needs a new Mesh.
    auto [found, added] = meshes_.try_emplace(mesh.get());
    GpuMesh& gpu = found->second;
    if (!added) {
        return gpu;
    }
    gpu.mesh = mesh;
    gpu.indexCount = static_cast<GLsizei>(mesh->indices.size());
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(2, gpu.buffers);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glBindVertexArray(0);
    return gpu;
}

void SceneRenderer::ForgetUnheldMeshes() {
    std::erase_if(meshes_, [](const auto& entry) {
        const GpuMesh& gpu = entry.second;
        // A count of 1 is the map's own pointer.
        if (gpu.mesh.use_count() > 1) {
            return false;
        }
        gpu.Release();
        return true;
    });
}

void SceneRenderer::DrawSky(int width, int height) {
    const Camera* camera = Camera::Main();
    const Color sky = camera != nullptr ? camera->clearColor : Camera{}.clearColor;
    glViewport(0, 0, width, height);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With the depth test off nothing is written to the depth buffer, so the sky can never hide a
    // mesh.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(skyProgram_);
    glUniform4f(glGetUniformLocation(skyProgram_, "horizon"), sky.r, sky.g, sky.b, 1.0f);
    glBindVertexArray(skyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::Draw(int width, int height) {
    DrawSky(width, height);
    const Camera* camera = Camera::Main();
    // A height of 0 would divide by zero in the aspect ratio below.
    if (camera == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const glm::mat4 viewProjection =
        camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) *
        camera->ViewMatrix();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the view mirrors the meshes' winding
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(glGetUniformLocation(meshProgram_, "viewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(glGetUniformLocation(meshProgram_, "lightDirection"), 1,
                 glm::value_ptr(kLightDirection));
    DrawMeshes(CollectRenderList());
    // Left clockwise with culling on, the next frame's sky triangle, which winds
    // counter-clockwise, would vanish.
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    ForgetUnheldMeshes();
}

void SceneRenderer::DrawMeshes(const std::vector<RenderItem>& items) {
    const GLint world = glGetUniformLocation(meshProgram_, "world");
    const GLint normalMatrix = glGetUniformLocation(meshProgram_, "normalMatrix");
    const GLint color = glGetUniformLocation(meshProgram_, "color");
    for (const RenderItem& item : items) {
        const GpuMesh& gpu = Upload(item.mesh);
        // Keeps normals at right angles under uneven scale: with x doubled, (1, 1, 0) becomes
        // (0.5, 1, 0), square to the stretched edge (2, -1, 0).
        const glm::mat3 normals = glm::inverseTranspose(glm::mat3(item.world));
        glUniformMatrix4fv(world, 1, GL_FALSE, glm::value_ptr(item.world));
        glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
        glUniform4f(color, item.color.r, item.color.g, item.color.b, item.color.a);
        glBindVertexArray(gpu.vertexArray);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

}  // namespace engine
