#include "shaders/win32/shader_program.h"

#include "gl/win32/opengl.h"
#include "shaders/shader_build_error.h"
#include "shaders/shader_file.h"

#include <type_traits>
#include <vector>

static_assert(std::is_same_v<GLuint, std::uint32_t> && std::is_same_v<GLenum, std::uint32_t> &&
                  std::is_same_v<GLint, std::int32_t>,
              "the header's integer types must be the GL ones");

namespace {

// Raises the info log of a shader or program that failed to build, after deleting the object:
// the log's length through getParameter (glGetShaderiv or glGetProgramiv), then the driver's text
// up to its terminating zero through getLog (glGetShaderInfoLog or glGetProgramInfoLog).
template <typename GetParameter, typename GetLog, typename Delete>
[[noreturn]] void raiseInfoLog(GLuint object, GetParameter getParameter, GetLog getLog,
                               Delete deleteObject) {
    GLint logLength = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &logLength);
    std::vector<GLchar> log(logLength > 0 ? static_cast<std::size_t>(logLength) : 1, '\0');
    GLsizei written = 0;
    getLog(object, static_cast<GLsizei>(log.size()), &written, log.data());
    log.back() = '\0'; // a driver that fills the whole buffer still leaves a terminated text
    const std::string text(log.data());
    deleteObject(object);
    throw ShaderBuildError(text);
}

// Owns a shader name until it is handed on; deletes it when the load fails.
class ShaderOwner {
public:
    explicit ShaderOwner(GLuint name) : name_(name) {}
    ~ShaderOwner() {
        if (name_ != 0) {
            glDeleteShader(name_);
        }
    }
    ShaderOwner(const ShaderOwner&) = delete;
    ShaderOwner& operator=(const ShaderOwner&) = delete;

    GLuint get() const { return name_; }
    // The program took the shader over.
    void release() { name_ = 0; }

private:
    GLuint name_;
};

GLuint compileSection(GLenum type, const std::string& content, const ShaderSection& section) {
    return section.present ? compileShader(type, content.data() + section.offset, section.length)
                           : 0;
}

} // namespace

std::uint32_t compileShader(std::uint32_t type, const char* source, std::int32_t length) {
    const GLuint shader = glCreateShader(type);
    if (shader == 0) {
        return 0;
    }
    glShaderSource(shader, 1, &source, &length);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == 0) {
        raiseInfoLog(shader, glGetShaderiv, glGetShaderInfoLog, glDeleteShader);
    }
    return shader;
}

std::uint32_t linkProgram(std::uint32_t vertexShader, std::uint32_t fragmentShader) {
    const GLuint program = glCreateProgram();
    if (program == 0) {
        return 0;
    }
    if (vertexShader != 0) {
        glAttachShader(program, vertexShader);
    }
    if (fragmentShader != 0) {
        glAttachShader(program, fragmentShader);
    }
    glLinkProgram(program);
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == 0) {
        raiseInfoLog(program, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram);
    }
    // Both stay attached, so the driver frees them together with the program.
    if (vertexShader != 0) {
        glDeleteShader(vertexShader);
    }
    if (fragmentShader != 0) {
        glDeleteShader(fragmentShader);
    }
    return program;
}

std::uint32_t loadShaderProgram(const char* fileName, std::string& infoLog) {
    infoLog.clear();
    std::string content;
    readWholeFile(content, fileName);
    if (content.empty()) {
        return 0;
    }
    const ShaderSections sections = findShaderSections(content);
    try {
        // A failing vertex shader throws before the fragment section is compiled.
        ShaderOwner vertex(compileSection(GL_VERTEX_SHADER, content, sections.vertex));
        ShaderOwner fragment(compileSection(GL_FRAGMENT_SHADER, content, sections.fragment));
        const GLuint program = linkProgram(vertex.get(), fragment.get());
        if (program != 0) {
            vertex.release();
            fragment.release();
        }
        return program;
    } catch (const ShaderBuildError& error) {
        infoLog = error.log();
        return 0;
    }
}
