// `hotel validate [DIR]`: checks content before it ships.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace hotel {

// DIR is a content folder (with scenes/ in it) or a folder of scene files. Checks every scene file with
// its templates, pictures and sounds, and of a content folder also physics.json and settings.json.
// Prints every problem as "file:/pointer: message" to `err` and returns 1 when there is any, else 0.
int validateContent(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

}  // namespace hotel
