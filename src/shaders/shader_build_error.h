#pragma once
// A shader that did not compile, or a program that did not link, with the driver's info log.
// compileShader and linkProgram raise it; loadShaderProgram catches exactly this kind and hands
// the log to its caller, so no log ever leaves the loader as an error.

#include <stdexcept>
#include <string>

class ShaderBuildError : public std::runtime_error {
public:
    // The log is the driver's text up to its terminating zero, so it is whole in what().
    explicit ShaderBuildError(const std::string& log) : std::runtime_error(log) {}

    std::string log() const { return what(); }
};
