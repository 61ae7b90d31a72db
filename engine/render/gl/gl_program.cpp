/*
 * Builds GL programs from shader bodies that carry no version line, and looks up their uniforms.
 * The constructor compiles both stages through Compile, which puts the context's header and the
 * defines before the body, then links them and keeps only the program's name. A failure at either
 * step frees what was made so far and throws with the driver's log. A live object owns its
 * program, and a move hands it over and leaves 0 behind.
 */
#include "engine/render/gl/gl_program.h"

#include <fmt/format.h>

#include <cstring>

#include "engine/core/errors.h"

namespace engine {

namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero and is 0 when there is no log, so at least
    // one byte is kept. Returning through c_str() cuts the text at that zero.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log.c_str();
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    return log.c_str();
}

GLuint Compile(std::string_view name, GLenum stage, std::string_view body, const std::vector<std::string>& defines) {
    // The order matters: GLSL wants #version before anything else, and the defines must precede
    // the #ifdef lines they steer. A define "LIT" becomes the line "#define LIT".
    std::string source = GlShaderHeader();
    for (const std::string& define : defines) source += "#define " + define + "\n";
    source += body;
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = ShaderLog(shader);
        glDeleteShader(shader);
        throw InvalidOperationError(fmt::format("the {} shader of program '{}' does not compile: {}",
                                                stage == GL_VERTEX_SHADER ? "vertex" : "fragment", name, log));
    }
    return shader;
}

}  // namespace

bool GlIsEs() {
    // Asked once and kept for the whole process, so the first call needs a current context.
    static const bool es = [] { return !epoxy_is_desktop_gl(); }();
    return es;
}

const std::string& GlShaderHeader() {
    static const std::string header = GlIsEs()
        ? std::string("#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n")
        : std::string("#version 330 core\n");
    return header;
}

GlProgram::GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                     const std::vector<std::string>& defines)
    : name_(name) {
    GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource, defines);
    GLuint fragment = 0;
    // A constructor that throws never reaches its destructor, so the vertex shader must be freed
    // here if the fragment shader fails.
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource, defines);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // GL only marks attached shaders for deletion; they go when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = ProgramLog(program_);
        glDeleteProgram(program_);
        program_ = 0;
        throw InvalidOperationError(fmt::format("program '{}' does not link: {}", name, log));
    }
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : name_(std::move(other.name_)), program_(std::exchange(other.program_, 0)), uniforms_(std::move(other.uniforms_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (program_) glDeleteProgram(program_);
        name_ = std::move(other.name_);
        program_ = std::exchange(other.program_, 0);
        uniforms_ = std::move(other.uniforms_);
    }
    return *this;
}

GLint GlProgram::Uniform(const char* name) const {
    // A linear search that tries the pointer first, so a repeated literal usually skips the string
    // comparison. Keys are stored as bare pointers, so their text must outlive this object. A
    // location of -1 is cached as well.
    for (const auto& [key, location] : uniforms_) {
        if (key == name || std::strcmp(key, name) == 0) return location;
    }
    const GLint location = glGetUniformLocation(program_, name);
    uniforms_.emplace_back(name, location);
    return location;
}

}  // namespace engine
