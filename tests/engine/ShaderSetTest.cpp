/*
 * Packs shader sources into an archive, builds a CShaderSet from it and checks that each program
 * holds its own texts and no GL objects yet. The archive reaches the set through the global
 * g_shaderPackage, not through an argument.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "engine/CPackage.h"
#include "engine/CShaderSet.h"

namespace {

TEST(ShaderSet, ReadsTheTenSourcesInOrder) {
    // Nine files are packed. The second YV12 source is left out, to show that a gap becomes null
    // and does not shift the sources after it.
    const std::string path = fixtures::WriteZip(
        "shader.pkg", {{"solid.vert", "sv"}, {"solid.frag", "sf"}, {"rgb.vert", "rv"}, {"RGB.frag", "rf"},
                       {"YV12.vert", "yv"}, {"wave.vert", "wv"}, {"wave.frag", "wf"},
                       {"shadow.vert", "hv"}, {"shadow.frag", "hf"}});
    CPackage package(path.c_str());
    g_shaderPackage = &package;
    // The constructor reads the package, so the global must be set before this line and may be
    // cleared right after it.
    CShaderSet set;
    g_shaderPackage = nullptr;

    struct Expect {
        const GL_ShaderProgram& program;
        const char* vertex;
        const char* fragment;  // null: missing from the package
    };
    const Expect expected[] = {{set.solid, "sv", "sf"}, {set.rgb, "rv", "rf"}, {set.yv12, "yv", nullptr},
                               {set.wave, "wv", "wf"}, {set.shadow, "hv", "hf"}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.vertex);
        EXPECT_EQ(e.program.program, 0u);
        EXPECT_EQ(e.program.vertexShader, 0u);
        EXPECT_EQ(e.program.fragmentShader, 0u);
        ASSERT_NE(e.program.vertexSource, nullptr);
        EXPECT_STREQ(e.program.vertexSource, e.vertex);
        if (e.fragment)
            EXPECT_STREQ(e.program.fragmentSource, e.fragment);
        else
            EXPECT_EQ(e.program.fragmentSource, nullptr);
    }
    EXPECT_EQ(set.engine, nullptr);
    // The game keeps its set for good; this one goes with the test.
    for (const GL_ShaderProgram* p : {&set.solid, &set.rgb, &set.yv12, &set.wave, &set.shadow}) {
        // For yv12 the fragment source is null, which delete[] accepts.
        delete[] p->vertexSource;
        delete[] p->fragmentSource;
    }
}

}  // namespace
