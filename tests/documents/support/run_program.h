#pragma once

// Runs a program of the build with its arguments (no shell) and collects what it prints.

#include <filesystem>
#include <string>
#include <vector>

namespace zudu::testing {

struct ProgramRun {
    int exitStatus = -1;  // -1 when it did not end normally
    std::string output;   // standard output
    std::string errors;   // standard error
};

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args);

// The annotation program of the build.
std::filesystem::path AnnotateDocumentProgram();

}  // namespace zudu::testing
