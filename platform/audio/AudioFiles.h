#pragma once

#include <functional>
#include <string>

// Music and sound-effect files are loose files of the application bundle. The bundle's
// location comes from whoever knows it, through a resolver that turns a checked file
// name ("bgm_00.m4a") into a path; an empty answer means the file is not there.
using AudioPathResolver = std::function<std::string(const std::string& fileName)>;

// Replaces the resolver; an empty one finds nothing (the state before start-up).
void setAudioPathResolver(AudioPathResolver resolver);

// A resolver for a bundle folder: root + "/" + the name, when that is a regular file.
AudioPathResolver bundleDirectoryResolver(std::string root);

// A name the game may ask for: relative, not empty, without a ".." component or a NUL.
bool isSafeAudioFileName(const std::string& fileName);

// The path of a bundle file, or "" when the name is unsafe, no resolver is set or the
// resolver does not find it.
std::string resolveAudioFile(const std::string& fileName);
