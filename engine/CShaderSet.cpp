/*
 * Zeroes the handles of five shader programs and fills in their source text from the shader
 * package; nothing is compiled here. The package has to be open before the set is made, or the
 * sources stay null.
 */
#include "engine/CShaderSet.h"

#include "engine/CPackage.h"

namespace {
const char* ReadSource(const char* name) {
    return g_shaderPackage ? g_shaderPackage->Read(name) : nullptr;
}
}  // namespace

// The sources are kept for the life of the process, like the set itself.
CShaderSet::CShaderSet() {
    // programs[i] goes with names[i], so both arrays must keep the same order.
    GL_ShaderProgram* programs[] = {&solid, &rgb, &yv12, &wave, &shadow};
    const char* names[][2] = {{"solid.vert", "solid.frag"}, {"RGB.vert", "RGB.frag"},
                              {"YV12.vert", "YV12.frag"},   {"wave.vert", "wave.frag"},
                              {"shadow.vert", "shadow.frag"}};
    for (GL_ShaderProgram* p : programs) p->program = p->vertexShader = p->fragmentShader = 0;
    for (int i = 0; i < 5; ++i) {
        programs[i]->vertexSource = ReadSource(names[i][0]);
        programs[i]->fragmentSource = ReadSource(names[i][1]);
    }
}
