/*
 * Builds object definitions from scene JSON, expanding templates on the way. An entry without
 * "include" fills a definition directly; one with it has its template loaded, given its arguments
 * and read in turn, and is then applied over the result as an override. A definition points into
 * the JSON instead of copying it, and notes the file and path each value came from, so the JSON
 * must outlive it. Errors go to the context while the scan continues where it can, and a
 * definition with a failure in it is dropped whole. Object and expansion totals run on across
 * reads.
 */
#include "platform/scene_io/definition_reader.h"

#include <algorithm>
#include <cctype>

#include "platform/services/content_file.h"

namespace hotel {

using nlohmann::json;

bool isPlainName(const std::string& name);

namespace {

bool isArgumentName(const std::string& name) {
    // With the empty name refused, no argument is ever stored under it, so putArguments() can use
    // it to mark a "${" that is not a finished use.
    if (name.empty() || name.size() > 64) return false;
    // Unsigned, because std::isalnum is undefined for negative values, which the bytes of UTF-8
    // letters can be as plain char.
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_')) return false;
    return true;
}

// What a copy of `v` costs: its values and the bytes of its texts.
std::size_t weightOf(const json& v) {
    // Every value counts 1 besides its text, and keys count too: {"a": "xy"} weighs 1 + 1 + (1 +
    // 2) = 5.
    std::size_t w = 1;
    if (v.is_string()) w += v.get_ref<const std::string&>().size();
    if (v.is_object())
        for (auto& [key, e] : v.items()) w += key.size() + weightOf(e);
    if (v.is_array())
        for (auto& e : v) w += weightOf(e);
    return w;
}

// Looks at values and not at object keys, just as putArguments() does. An unfinished "${" counts
// as well, so that the template still goes through putArguments() and the mistake is reported.
bool holdsArgument(const json& v) {
    if (v.is_string()) return v.get_ref<const std::string&>().find("${") != std::string::npos;
    if (v.is_object() || v.is_array())
        for (auto& e : v) if (holdsArgument(e)) return true;
    return false;
}

// Puts the arguments into every "${name}" of the texts below `v`: a text that is one "${name}" and nothing
// else takes the argument as it is (a number stays a number), and any other text its words. Names what it
// used, and the pointers of uses that no argument answers (or that are not a finished "${name}").
// `room` is how many bytes of text the arguments may still add; past it `full` is set and it stops.
void putArguments(json& v, const std::map<std::string, json>& args, const std::string& ptr,
                  std::set<std::string>& used, std::vector<std::pair<std::string, std::string>>& unanswered,
                  std::size_t& room, bool& full) {
    // Once full, the rest of the walk does nothing and the copy stays half filled; withArguments()
    // then throws it away.
    if (full) return;
    if (v.is_object()) {
        for (auto& [key, e] : v.items())
            putArguments(e, args, ptr + "/" + escapePointerKey(key), used, unanswered, room, full);
        return;
    }
    if (v.is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i)
            putArguments(v[i], args, ptr + "/" + std::to_string(i), used, unanswered, room, full);
        return;
    }
    if (!v.is_string()) return;
    const std::string text = v.get<std::string>();
    std::string out;
    std::size_t at = 0;
    // `at` is where the text not yet copied begins. With n = 3, "lamp ${n}!" has open 5 and close
    // 8; `out` becomes "lamp 3", `at` becomes 9, and the line after the loop adds "!".
    for (std::size_t open; (open = text.find("${", at)) != std::string::npos;) {
        const std::size_t close = text.find('}', open);
        // An unclosed "${" and a name with other characters both end up as the empty name, which
        // finds no argument.
        std::string name = close == std::string::npos ? "" : text.substr(open + 2, close - open - 2);
        if (!isArgumentName(name)) name.clear();
        auto it = args.find(name);
        if (it == args.end()) {
            // The text is left as it was, and only its first unanswered use is noted.
            unanswered.emplace_back(ptr, name);
            return;
        }
        used.insert(name);
        if (open == 0 && close + 1 == text.size()) {
            v = it->second;
            return;
        }
        // A string is taken raw because dump() would put quotes around it; a number or a boolean
        // gets its JSON spelling, such as 3 or true.
        const std::string piece = it->second.is_string() ? it->second.get<std::string>() : it->second.dump();
        if (piece.size() > room) {
            full = true;
            return;
        }
        room -= piece.size();
        out.append(text, at, open - at).append(piece);
        // The search goes on in the template's text, not in what was put in, so a "${" inside an
        // argument's own text is not expanded.
        at = close + 1;
    }
    v = out.append(text, at, std::string::npos);
}

}  // namespace

// The file is set for each error, since one read moves back and forth between the scene and its
// templates.
void DefinitionReader::error(const std::string& file, const std::string& ptr, const std::string& message) {
    ctx_.setFile(file);
    ctx_.error(ptr, message);
}

std::optional<ObjectDef> DefinitionReader::read(const json& entry, const std::string& file, const std::string& ptr,
                                                int depth) {
    if (!entry.is_object()) {
        error(file, ptr, "expected an object definition, got " + std::string(entry.type_name()));
        return std::nullopt;
    }
    if (depth > kMaxObjectDepth) {
        error(file, ptr, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return std::nullopt;
    }
    bool ok = true;
    ObjectDef def;
    if (!entry.contains("include")) {
        // Counted as templates expand, so a fan-out of templates is stopped before it fills the memory.
        // The scene's own include that brought them is to blame, not the template's innermost line.
        if (++objects_ > kMaxSceneObjects) {
            // Reported only by the first object past the limit; those after it fail silently, or a
            // large fan-out would repeat the message for each.
            if (objects_ == kMaxSceneObjects + 1) {
                const auto& [f, p] = includeSites_.empty() ? std::pair{file, ptr} : includeSites_.front();
                error(f, p, "the scene grows past " + std::to_string(kMaxSceneObjects) + " objects" +
                                (includeSites_.empty() ? "" : " through its templates"));
            }
            return std::nullopt;
        }
        // For an included object this stays the template's entry: an override changes keys,
        // children and components, but not this.
        def.entry = {&entry, file, ptr};
        apply(def, entry, file, ptr, depth, Mode::Define, ok);
        return ok ? std::optional(std::move(def)) : std::nullopt;
    }
    const auto& inc = entry["include"];
    // Checked before anything else because the name becomes part of a file path below.
    if (!inc.is_string() || !isPlainName(inc.get<std::string>())) {
        error(file, ptr + "/include", "expected the plain name of a template in scenes/templates");
        return std::nullopt;
    }
    const std::string name = inc.get<std::string>();
    // Holds the templates being expanded at this moment, not all those seen: two lamps side by
    // side may use one template, while a template reached again from inside itself is refused.
    if (including_.count(name)) {
        error(file, ptr + "/include", "template '" + name + "' includes itself");
        return std::nullopt;
    }
    if (including_.size() >= static_cast<std::size_t>(kMaxIncludeChain)) {
        error(file, ptr + "/include",
              "templates include each other more than " + std::to_string(kMaxIncludeChain) + " deep");
        return std::nullopt;
    }
    const auto tfile = templatesDir_ / (name + ".json");
    const json* doc = templateDoc(name, tfile, file, ptr + "/include");
    // Gives back either the shared document or a filled copy that the reader keeps, so the
    // definition may point into both.
    if (doc) doc = withArguments(*doc, name, tfile.string(), entry, file, ptr);
    if (!doc) return std::nullopt;
    including_.insert(name);
    includeSites_.emplace_back(file, ptr + "/include");
    // Paths start again at the template's root. The depth stays the same, because the template's
    // object takes the place of the including one and does not nest below it.
    auto base = read(*doc, tfile.string(), "", depth);
    includeSites_.pop_back();
    // Taken back before the override is applied, so a child this entry adds may include the same
    // template again without counting as a cycle.
    including_.erase(name);
    if (!base) return std::nullopt;
    // Values written here carry the including file and path, so an error in an overridden value
    // leads to the override and not to the template.
    apply(*base, entry, file, ptr, depth, Mode::Override, ok);
    return ok ? std::move(base) : std::nullopt;
}

const json* DefinitionReader::templateDoc(const std::string& name, const std::filesystem::path& file,
                                          const std::string& includer, const std::string& ptr) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    // The empty slot is made before loading. If loading fails it stays null, and later uses of the
    // template fail through the lookup above without reporting the same error again.
    auto& slot = templates_[name];
    std::error_code ec;
    // A link counts as there: the reader then says what it leads to.
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) {
        error(includer, ptr, "no template '" + name + "' (looked for " + file.string() + ")");
        return nullptr;
    }
    auto doc = std::make_unique<json>();
    if (auto why = readContentFile(file, *doc); !why.empty()) {
        error(file.string(), "", why);
        return nullptr;
    }
    if (!doc->is_object()) {
        error(file.string(), "", "a template is one object definition");
        return nullptr;
    }
    // The map holds a pointer to the document, so its address stays the same as more templates are
    // added.
    slot = std::move(doc);
    return slot.get();
}

// Returns the shared document when there is nothing to fill in, else a copy with the arguments put
// in, or null after an error. Both a use without a value and a value without a use are errors.
const json* DefinitionReader::withArguments(const json& doc, const std::string& name, const std::string& tfile,
                                            const json& entry, const std::string& file, const std::string& ptr) {
    std::map<std::string, json> args;
    bool ok = true;
    if (auto w = entry.find("with"); w != entry.end()) {
        if (!w->is_object()) {
            error(file, ptr + "/with", "expected the template's arguments: {\"name\": value, ...}");
            return nullptr;
        }
        for (auto& [key, v] : w->items()) {
            const std::string p = ptr + "/with/" + escapePointerKey(key);
            if (!isArgumentName(key)) {
                error(file, p, "an argument's name is letters, digits and '_'");
                ok = false;
            } else if (!v.is_string() && !v.is_number() && !v.is_boolean()) {
                error(file, p, "an argument is a text, a number or true or false");
                ok = false;
            } else {
                args[key] = v;
            }
        }
    }
    // Worked out once for each template, as the answer depends only on its document.
    auto [known, fresh] = takesArguments_.try_emplace(name, false);
    if (fresh) known->second = holdsArgument(doc);
    if (!ok) return nullptr;
    // Both conditions are needed: a template that takes arguments but gets none must go on so that
    // its unanswered uses are reported, and one that takes none but gets some must go on so that
    // those are.
    if (!known->second && args.empty()) return &doc;

    // Each use with arguments is a copy of the template: their total is bounded, or a fan-out of copies
    // (or a text argument used many times over) would fill the memory.
    auto [weight, weighed] = templateWeight_.try_emplace(name, 0);
    if (weighed) weight->second = weightOf(doc);
    // std::min keeps the unsigned subtraction from wrapping round. If 100 were allowed and 70
    // spent, room would be 30, and a template weighing 25 would leave 5 for the text of its
    // arguments.
    std::size_t room = kMaxTemplateExpansion - std::min(expandedWeight_, kMaxTemplateExpansion);
    bool full = weight->second > room;
    std::unique_ptr<json> copy;
    std::set<std::string> used;
    std::vector<std::pair<std::string, std::string>> unanswered;
    if (!full) {
        room -= weight->second;
        const std::size_t before = room;
        copy = std::make_unique<json>(doc);
        putArguments(*copy, args, "", used, unanswered, room, full);
        // Charged as soon as the copy is filled, and not given back when an error below drops the
        // copy.
        expandedWeight_ += weight->second + (before - room);
    }
    if (full) {
        const auto& [f, p] = includeSites_.empty() ? std::pair{file, ptr} : includeSites_.front();
        // Recorded sites already end in "/include"; the entry's own path does not.
        error(f, p + (includeSites_.empty() ? "/include" : ""),
              "the scene's templates with their arguments grow past " + std::to_string(kMaxTemplateExpansion >> 20) +
                  " MiB");
        return nullptr;
    }
    // The template is named as the place of the error, because the unanswered use stands there;
    // the message adds which entry gave no value.
    for (auto& [at, arg] : unanswered) {
        error(tfile, at, arg.empty() ? "'${' starts an argument: write \"${name}\""
                                     : "template '" + name + "' takes the argument '" + arg + "', and " + file + ":" +
                                           (ptr.empty() ? "/" : ptr) + " gives it no value in \"with\"");
        ok = false;
    }
    for (auto& [key, _] : args)
        if (!used.count(key)) {
            error(file, ptr + "/with/" + escapePointerKey(key), "template '" + name + "' has no argument '" + key + "'");
            ok = false;
        }
    if (!ok) return nullptr;
    // The definition will point into this copy, so the reader keeps it. Moving the unique_ptr
    // leaves the JSON at the same address.
    expanded_.push_back(std::move(copy));
    return expanded_.back().get();
}

// Define fills a new definition from a full entry; Override lays an entry over what the template
// gave. The steps run in a fixed order: removals, then the entry's own keys, then additions. So
// "children" can only override the template's children, not added ones, and an added child may
// take the name of a removed one. `ok` is only ever set to false, so one failure anywhere below
// reaches read() while the remaining keys are still checked.
void DefinitionReader::apply(ObjectDef& def, const json& entry, const std::string& file, const std::string& ptr,
                             int depth, Mode mode, bool& ok) {
    // Removed first, so that an override of a removed child is an error like any unknown child.
    if (mode == Mode::Override)
        if (auto gone = entry.find("removeChildren"); gone != entry.end())
            removeChildren(def, *gone, file, ptr + "/removeChildren", ok);
    for (auto& [key, value] : entry.items()) {
        const std::string p = ptr + "/" + escapePointerKey(key);
        if (key == "include") continue;
        if (key == "with" || key == "addChildren" || key == "addComponents" || key == "removeChildren") {
            // "with" was read with the include, removed children above; added children and components come
            // below, after the template's own.
            if (mode == Mode::Override && (key != "with" || entry.contains("include"))) continue;
            error(file, p,
                  key == "with"            ? "\"with\" gives an included template its arguments: it needs \"include\""
                  : key == "addChildren"   ? "\"addChildren\" adds to an included template's children: write them "
                                             "in \"children\" here"
                  : key == "addComponents" ? "\"addComponents\" adds to an included template's components: write "
                                             "them in \"components\" here"
                                           : "\"removeChildren\" leaves out an included template's children: "
                                             "leave them out of \"children\" here");
            ok = false;
            continue;
        }
        if (key == "children") {
            applyChildren(def, value, file, p, depth, mode, ok);
        } else if (key == "components") {
            applyComponents(def, value, file, p, mode, ok);
        } else if (key == "rect") {
            // The list holds at most one component, made by the first writer. Later writers set
            // single fields in it, so an override that moves an object keeps the template's other
            // fields.
            if (def.rect.empty()) def.rect.push_back({"RectTransform", true, {&value, file, p}, {}});
            if (!value.is_object()) {
                error(file, p, "expected a component {\"type\": ...}");
                ok = false;
                continue;
            }
            for (auto& [field, v] : value.items())
                def.rect.front().keys[field] = {&v, file, p + "/" + escapePointerKey(field)};
        } else {
            def.keys[key] = {&value, file, p};  // a plain key: the later writer wins
            continue;
        }
        // Children, components and rect are merged, so the key keeps the origin of its first
        // writer, unlike the plain keys above.
        def.keys.try_emplace(key, Origin{&value, file, p});
    }
    if (mode == Mode::Override) {
        if (auto more = entry.find("addChildren"); more != entry.end())
            addChildren(def, *more, file, ptr + "/addChildren", depth, ok);
        if (auto more = entry.find("addComponents"); more != entry.end()) {
            // Notes the key for a template that had no components of its own; otherwise the
            // template's origin stays.
            def.keys.try_emplace("components", Origin{&*more, file, ptr + "/addComponents"});
            // Define appends each one whole, where Override would look for a component of the
            // template to change.
            applyComponents(def, *more, file, ptr + "/addComponents", Mode::Define, ok);
        }
    }
}

// Children that an override brings, after the template's: each defined in full, as in "children".
void DefinitionReader::addChildren(ObjectDef& def, const json& list, const std::string& file, const std::string& ptr,
                                   int depth, bool& ok) {
    if (!list.is_array()) {
        error(file, ptr, "expected a list of objects");
        ok = false;
        return;
    }
    // Keeps the template's origin when it has children already.
    def.keys.try_emplace("children", Origin{&list, file, ptr});
    applyChildren(def, list, file, ptr, depth, Mode::Define, ok);
}

// Children of the template that this use has no place for, by name: each must name exactly one.
void DefinitionReader::removeChildren(ObjectDef& def, const json& list, const std::string& file,
                                      const std::string& ptr, bool& ok) {
    if (!list.is_array()) {
        error(file, ptr, "expected a list of the names of the template's children");
        ok = false;
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string p = ptr + "/" + std::to_string(i);
        if (!list[i].is_string()) {
            error(file, p, "expected the name of one of the template's children");
            ok = false;
            continue;
        }
        const std::string& name = list[i].get_ref<const std::string&>();
        // A child whose name is absent or not a text matches nothing, so it cannot be removed this
        // way.
        auto named = [&](const ObjectDef& c) {
            auto it = c.keys.find("name");
            return it != c.keys.end() && it->second.value->is_string() && it->second.value->get<std::string>() == name;
        };
        // Counted anew for each entry against the children still left, so listing one child twice
        // makes the second an error.
        const auto count = std::count_if(def.children.begin(), def.children.end(), named);
        if (count != 1) {
            error(file, p,
                  count == 0 ? "the template has no child '" + name + "' to remove"
                             : "the template has " + std::to_string(count) + " children named '" + name +
                                   "'; a removal must name one");
            ok = false;
            continue;
        }
        def.children.erase(std::find_if(def.children.begin(), def.children.end(), named));
    }
}

void DefinitionReader::applyChildren(ObjectDef& def, const json& list, const std::string& file,
                                     const std::string& ptr, int depth, Mode mode, bool& ok) {
    if (!list.is_array()) {
        error(file, ptr, "expected a list of objects");
        ok = false;
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        const std::string p = ptr + "/" + std::to_string(i);
        if (mode == Mode::Define) {
            // read() has reported what was wrong with a bad child; the ones after it are still
            // read, so that their errors show in the same run.
            if (auto child = read(e, file, p, depth + 1)) def.children.push_back(std::move(*child));
            else ok = false;
            continue;
        }
        // An override names the template's child it changes; it cannot bring a template of its own.
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
            error(file, p, "an override of an included child names it: expected a text 'name'");
            ok = false;
            continue;
        }
        if (e.contains("include")) {
            error(file, p + "/include", "an override of an included child cannot include a template");
            ok = false;
            continue;
        }
        const std::string name = e["name"].get<std::string>();
        ObjectDef* match = nullptr;
        int count = 0;
        for (auto& c : def.children) {
            auto it = c.keys.find("name");
            if (it != c.keys.end() && it->second.value->is_string() && it->second.value->get<std::string>() == name) {
                // The count goes on past the first match, so that two children of one name are
                // refused instead of the first being taken.
                match = &c;
                ++count;
            }
        }
        if (count != 1) {
            error(file, p + "/name",
                  count == 0 ? "the template has no child '" + name + "' to override"
                             : "the template has " + std::to_string(count) + " children named '" + name +
                                   "'; an override must name one");
            ok = false;
            continue;
        }
        // Nested overrides come here without passing through read(), so its depth check has to be
        // repeated.
        if (depth + 1 > kMaxObjectDepth) {
            error(file, p, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            ok = false;
            continue;
        }
        apply(*match, e, file, p, depth + 1, Mode::Override, ok);
    }
}

void DefinitionReader::applyComponents(ObjectDef& def, const json& list, const std::string& file,
                                       const std::string& ptr, Mode mode, bool& ok) {
    if (!list.is_array()) {
        error(file, ptr, "expected a list of components");
        ok = false;
        return;
    }
    std::map<std::string, int> seen;  // overrides of a kind match the template's components of it in order
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        const std::string p = ptr + "/" + std::to_string(i);
        if (!e.is_object()) {
            error(file, p, "expected a component {\"type\": ...}");
            ok = false;
            continue;
        }
        if (!e.contains("type") || !e["type"].is_string()) {
            error(file, p + "/type", "every component needs a text 'type'");
            ok = false;
            continue;
        }
        const std::string type = e["type"].get<std::string>();
        ComponentDef* target = nullptr;
        if (mode == Mode::Define) {
            def.components.push_back({type, false, {&e, file, p}, {}});
            target = &def.components.back();
        } else {
            // With template components A, B, A, the second override of A has nth 1; n goes up only
            // at components of that type, so it skips the first A and matches the third component.
            const int nth = seen[type]++;
            int n = 0;
            for (auto& c : def.components)
                if (c.type == type && n++ == nth) {
                    target = &c;
                    break;
                }
            if (!target) {
                // "further" appears when earlier overrides of this type came before this one, that
                // is, when there are more overrides than components.
                error(file, p + "/type",
                      "the template has no " + (nth ? "further " : std::string()) + "component '" + type +
                          "' to override");
                ok = false;
                continue;
            }
        }
        // Fields are set one by one: a new component starts with none, and an overridden one keeps
        // those not named here. The type is left out because it is held apart and picks the
        // component.
        for (auto& [key, v] : e.items())
            if (key != "type") target->keys[key] = {&v, file, p + "/" + escapePointerKey(key)};
    }
}

}  // namespace hotel
