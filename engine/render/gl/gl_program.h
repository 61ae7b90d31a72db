#pragma once
// GlProgram: a vertex and a fragment shader linked into one program. Each shader is one source
// without a version line; the line is chosen for the context at run time ("#version 330 core" on
// desktop GL, "#version 300 es" with high float precision on GLES), so one source serves both.
// Compile and link failures throw InvalidOperationError with the driver's log.
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// True when the current context is OpenGL ES.
bool GlIsEs();
// The first lines of every shader for the current context.
const std::string& GlShaderHeader();

class GlProgram {
public:
    GlProgram() = default;
    // `defines` are prepended as "#define NAME" lines (variants of one source).
    GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
              const std::vector<std::string>& defines = {});
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return program_; }
    bool valid() const { return program_ != 0; }
    void Use() const { glUseProgram(program_); }
    // -1 when the program has no such uniform (the driver may drop unused ones); cached by name
    // after the first ask, so pass string literals in the draw loop.
    GLint Uniform(const char* name) const;
    const std::string& name() const { return name_; }

private:
    std::string name_;
    GLuint program_ = 0;
    mutable std::vector<std::pair<const char*, GLint>> uniforms_;
};

}  // namespace engine
