#pragma once
// Checks of programming preconditions that carry their expression text and the name of the source
// unit that holds them, for example "pfnBindBuffer != 0" in opengl. Each site says what follows a
// failure: a broken driver ends the program, other sites report and go on.

enum class CheckFailure {
    EndProcess, // shown to the user, then the process ends with CHECK_FAILURE_EXIT_CODE
    Continue,   // written to the error stream and the debugger output; the caller goes on
};

constexpr int CHECK_FAILURE_EXIT_CODE = 3;

// Reports a failed check. Returns only for CheckFailure::Continue.
void reportFailedCheck(const char* expression, const char* source, CheckFailure failure);

// The text a failed check reports: "<source>: check failed: <expression>".
void formatFailedCheck(char* buffer, unsigned size, const char* expression, const char* source);

// VANTOREL_CHECK(expression, source, failure) is true when expression holds; otherwise it reports
// the expression's own text and is false.
#define VANTOREL_CHECK(expression, source, failure)                                                \
    ((expression) ? true : (reportFailedCheck(#expression, (source), (failure)), false))
