// Reads the recipe language (see docs/sound-recipes.md) into a Recipe.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "soundgen/recipe.h"

namespace hotel::soundgen {

// A fault in a recipe; what() reads "file:line: message" (no line when the file cannot be read).
class RecipeError : public std::runtime_error {
public:
    RecipeError(const std::string& file, int line, const std::string& message);
    int line() const { return line_; }

private:
    int line_;
};

Recipe parseRecipe(std::string_view text, const std::string& fileName);
Recipe loadRecipe(const std::filesystem::path& path);

}  // namespace hotel::soundgen
