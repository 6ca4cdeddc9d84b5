// A scene entry read with its templates laid under it, before any object is made. Every value keeps
// the file and JSON pointer it was written at, so a problem is reported where the author can fix it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace hotel {

struct Origin {
    const nlohmann::json* value = nullptr;
    std::string file;
    std::string pointer;
};

struct ComponentDef {
    std::string type;                    // the class name; "RectTransform" for the "rect" shorthand
    bool shorthand = false;              // written as "rect": every key is a field
    Origin entry;                        // the entry that defined it first
    std::map<std::string, Origin> keys;  // "enabled" and fields by name, in name order
};

struct ObjectDef {
    Origin entry;
    std::map<std::string, Origin> keys;  // every key as last written, in name order (the build order)
    std::vector<ComponentDef> rect;      // at most one
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
};

}  // namespace hotel
