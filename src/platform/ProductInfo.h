#pragma once

// Where the program's newest version is published: the one address the
// program names (the index pages' comment, the about box).
inline constexpr const char* kPublishedAt = "https://zelvora.example/";
