#pragma once
// The one kind of error raised during start-up. It carries the message shown to the user after
// "Application initialization failed!"; initApplication is the only place that catches it.

#include <stdexcept>
#include <string>

class StartupError : public std::runtime_error {
public:
    explicit StartupError(const std::string& message) : std::runtime_error(message) {}
};
