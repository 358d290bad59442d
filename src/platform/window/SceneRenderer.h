#pragma once

#include <epoxy/gl.h>

#include <map>
#include <memory>

#include "platform/render/Mesh.h"

namespace engine {

// Draws the render list through the main camera: one directional light with simple diffuse
// shading, a sky gradient behind and the ground the level brings. Meshes are uploaded once.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Fills a drawable of that size; the projection follows its width-to-height ratio, so a
    // resize never stretches the view.
    void Draw(int width, int height);

private:
    struct GpuMesh {
        std::shared_ptr<const Mesh> mesh;  // kept alive so its address names it
        GLuint vertexArray = 0;
        GLuint buffers[2] = {0, 0};
        GLsizei indexCount = 0;
    };
    const GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    void DrawSky(int width, int height);

    GLuint meshProgram_ = 0;
    GLuint skyProgram_ = 0;
    GLuint skyVertexArray_ = 0;
    std::map<const Mesh*, GpuMesh> meshes_;
};

}  // namespace engine
