#pragma once

#include <epoxy/gl.h>

#include <map>
#include <memory>

#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/RenderList.h"

namespace engine {

// Draws the render list through the main camera: one directional light with simple diffuse
// shading, a sky gradient behind and the ground the level brings. Meshes are uploaded once and
// kept while anything else holds them, so a rope's tube of one frame is let go the next.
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
        void Release() const;
    };
    const GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    void ForgetUnheldMeshes();
    void DrawSky(int width, int height);
    void DrawMeshes(const std::vector<RenderItem>& items);

    GLuint meshProgram_ = 0;
    GLuint skyProgram_ = 0;
    GLuint skyVertexArray_ = 0;
    std::map<const Mesh*, GpuMesh> meshes_;
};

}  // namespace engine
