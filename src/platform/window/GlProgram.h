#pragma once

#include <epoxy/gl.h>

namespace engine {

// A linked program of a vertex and a fragment shader (GLSL 330 core); throws with the compiler's
// log when either fails.
GLuint LinkGlProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace engine
