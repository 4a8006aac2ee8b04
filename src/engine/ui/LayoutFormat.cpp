/*
 * Rewrites layout JSON in a compact form with a fixed line style. Formatting parses the text,
 * drops what changes nothing, then prints the rest. To decide what changes nothing, each component
 * entry is replayed on a fresh scratch component and every written value is compared with what the
 * component already holds. Printing keeps a value on the current line while it fits and otherwise
 * breaks it up by kind: tree node, array or plain object. Key order is kept throughout, which
 * matters because later fields are compared after earlier ones are applied.
 */
#include "engine/ui/LayoutFormat.h"

#include <algorithm>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/ui/Color.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/LayoutError.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

/// Columns a text takes: one per character, two for the wide ones (CJK and beyond).
int Columns(std::string_view s) {
    // Counts UTF-8 lead bytes and skips continuation bytes. Characters of one or two bytes take
    // one column, longer ones two, so "aé" is 2 columns and a three-byte CJK character is 2 as
    // well.
    int w = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) == 0x80) continue;
        w += c >= 0xE0 ? 2 : 1;
    }
    return w;
}

bool IsContainer(const Json& v) {
    return v.is_array() || v.is_object();
}

/// An object of the layout tree (as opposed to a component or a small record).
bool IsNode(const Json& v) {
    return v.is_object() && (v.contains("components") || v.contains("children"));
}

// Dumping the key as a JSON string adds the quotes and escapes.
std::string Key(const std::string& key) {
    return Json(key).dump() + ": ";
}

// Differs from a plain dump by the space after each comma and colon. Emit measures this text, so
// it must be exactly what gets printed.
std::string OneLine(const Json& v) {
    if (v.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + OneLine(v[i]);
        return s + "]";
    }
    if (v.is_object()) {
        std::string s = "{";
        bool first = true;
        for (auto& [key, value] : v.items()) {
            s += (first ? "" : ", ") + Key(key) + OneLine(value);
            first = false;
        }
        return s + "}";
    }
    return v.dump();
}

// Builds the output as one string while col_ tracks the columns used on the current line. Text
// goes in through Put and line breaks through NewLine, or col_ would no longer match; dumped JSON
// escapes line breaks, so Put never receives a raw one.
class Printer {
public:
    std::string out;

    /// Writes v at the current column; true when it went on one line.
    bool Emit(const Json& v, int indent, bool hug = true) {
        std::string line = OneLine(v);
        // Scalars and empty containers cannot be split, so they are written even when they run
        // past the width.
        if (!IsContainer(v) || v.empty() || Fits(Columns(line))) {
            Put(line);
            return true;
        }
        if (IsNode(v))
            EmitNode(v, indent);
        else if (v.is_array())
            EmitArray(v, indent);
        else
            EmitObject(v, indent, hug);
        return false;
    }

private:
    int col_ = 0;

    // With 10 columns used, a text of 5 needs a width of at least 16.
    bool Fits(int columns) const { return col_ + columns + 1 <= LayoutFormat::kWidth; }  // 1 for a comma
    void Put(const std::string& s) {
        out += s;
        col_ += Columns(s);
    }
    void NewLine(int indent) {
        out += '\n';
        out.append(static_cast<size_t>(indent), ' ');
        col_ = indent;
    }

    /// Texts and numbers share lines; containers take a line (or more) each.
    void EmitArray(const Json& v, int indent) {
        Put("[");
        // False at first, so the first element starts a line of its own. After that a scalar joins
        // the line only if the element before it was a scalar too; the extra column in the test is
        // the space between them.
        bool packable = false;
        for (size_t i = 0; i < v.size(); ++i) {
            std::string line = OneLine(v[i]);
            if (packable && !IsContainer(v[i]) && Fits(Columns(line) + 1)) {
                Put(" " + line);
            } else {
                NewLine(indent + 2);
                Emit(v[i], indent + 2);
            }
            packable = !IsContainer(v[i]);
            if (i + 1 < v.size()) Put(",");
        }
        NewLine(indent);
        Put("]");
    }

    /// Members share lines while they fit; hugged objects start right after the brace and close on the
    /// last line.
    void EmitObject(const Json& v, int indent, bool hug) {
        Put("{");
        // Without hug, each member gets its own line and so does the closing brace.
        bool packable = hug;
        bool lastBroken = false;
        size_t i = 0;
        for (auto& [key, value] : v.items()) {
            std::string member = Key(key) + OneLine(value);
            if (packable && Fits(Columns(member) + 1)) {
                Put((i ? " " : "") + member);
                lastBroken = false;
            } else {
                NewLine(indent + 2);
                Put(Key(key));
                // When the value took several lines, the next member and the closing brace start
                // new lines; when it fitted after its key, further members may still join that
                // line.
                lastBroken = !Emit(value, indent + 2);
            }
            packable = hug && !lastBroken;
            if (++i < v.size()) Put(",");
        }
        if (!hug || lastBroken) NewLine(indent);
        Put("}");
    }

    /// {"name": ..., "components": [<one per line>], "children": [<one per line>]}
    void EmitNode(const Json& v, int indent) {
        Put("{");
        bool first = true;
        for (auto& [key, value] : v.items()) {
            // Members go on where the last one ended, so a long component list closes and the
            // children open on the same line, as in `], "children": [`.
            if (!first) Put(", ");
            first = false;
            std::string line = OneLine(value);
            if ((key == "components" || key == "children") && value.is_array() &&
                !Fits(Columns(Key(key) + line) + 1)) {
                Put(Key(key) + "[");
                for (size_t i = 0; i < value.size(); ++i) {
                    NewLine(indent + 2);
                    Emit(value[i], indent + 2);
                    if (i + 1 < value.size()) Put(",");
                }
                NewLine(indent);
                Put("]");
            } else if (Fits(Columns(Key(key) + line))) {
                Put(Key(key) + line);
            } else {
                NewLine(indent + 2);
                Put(Key(key));
                Emit(value, indent + 2);
            }
        }
        Put("}");
    }
};

/// Whether a value names an object or component (such values are kept as written and never tried).
bool HasReference(const Json& v) {
    // Looks at every depth, so a list of records with one reference inside counts as a whole.
    if (v.is_object()) {
        if (v.contains("ref") || v.contains("extern") || v.contains("externComponent")) return true;
        for (auto& [key, value] : v.items())
            if (HasReference(value)) return true;
    } else if (v.is_array()) {
        for (auto& e : v)
            if (HasReference(e)) return true;
    }
    return false;
}

// Fields stored as float come back slightly off as doubles: 0.1 returns as about 0.100000001. Cast
// to float, both sides are equal again.
bool SameNumber(const Json& a, const Json& b) {
    return static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>());
}

/// Whether a value as written in a file means the value a component writes (numbers compared as floats,
/// "#RRGGBBAA" against [r, g, b, a], [x, y] against [x, y, 0]).
bool SameValue(const Json& file, const Json& current) {
    if (file.is_number() && current.is_number()) return SameNumber(file, current);
    if (file.is_string() && current.is_array() && current.size() == 4) {
        // A string that is no valid colour counts as different, so it stays in the file.
        auto c = Color::FromHex(file.get<std::string>());
        if (!c) return false;
        for (auto& e : current)
            if (!e.is_number()) return false;
        return SameNumber(Json(c->r), current[0]) && SameNumber(Json(c->g), current[1]) &&
               SameNumber(Json(c->b), current[2]) && SameNumber(Json(c->a), current[3]);
    }
    if (file.is_array() && current.is_array()) {
        size_t n = file.size();
        // A missing third number stands for 0: [3, 4] equals [3, 4, 0] but not [3, 4, 1]. The loop
        // below then compares the first two.
        if (n == 2 && current.size() == 3) {
            if (!current[2].is_number() || current[2].get<double>() != 0) return false;
        } else if (n != current.size()) {
            return false;
        }
        for (size_t i = 0; i < n; ++i)
            if (!SameValue(file[i], current[i])) return false;
        return true;
    }
    if (file.is_object() && current.is_object()) {
        // Equal sizes plus every key found means the same set of keys; their order does not
        // matter.
        if (file.size() != current.size()) return false;
        for (auto& [key, value] : file.items())
            if (!current.contains(key) || !SameValue(value, current[key])) return false;
        return true;
    }
    return file == current;
}

// Walks the layout tree and returns a copy without redundant values. It owns one inactive scratch
// object for its lifetime, under which each component entry gets its own temporary object.
class Compactor {
public:
    Compactor(std::string_view file) : file_(file) {
        scratch_ = GameObject::New("LayoutFormat");
        scratch_->SetActive(false);  // nothing is woken: fields are only set and read back
    }
    ~Compactor() { GameObject::Destroy(scratch_); }

    Json Node(const Json& j, const std::string& parentPath) {
        if (!j.is_object()) return j;
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // An entry that includes a piece sets values over the piece's: they stay as written.
        bool includes = j.contains("layout");
        Json out = Json::object();
        for (auto& [key, value] : j.items()) {
            // Only a literal true is dropped; "active": false is kept. In an including entry true
            // may override the piece, so it stays.
            if (key == "active" && value == true && !includes) continue;
            if (key == "components" && value.is_array() && !includes) {
                Json comps = Json::array();
                for (auto& c : value)
                    if (auto kept = Entry(c, path); !kept.is_null()) comps.push_back(std::move(kept));
                if (!comps.empty()) out[key] = std::move(comps);
            } else if (key == "children" && value.is_array()) {
                Json kids = Json::array();
                // A child is never dropped, even when nothing remains in it, because its position
                // counts for "@n" paths.
                for (auto& k : value) kids.push_back(Node(k, path));
                if (!kids.empty()) out[key] = std::move(kids);
            } else {
                out[key] = value;
            }
        }
        return out;
    }

private:
    /// The entry with the fields that change nothing left out; null when nothing is left of a
    /// RectTransform entry (every object gets one anyway).
    Json Entry(const Json& c, const std::string& path) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) return c;
        std::string type = c["type"].get<std::string>();
        const ComponentTypeInfo* info = ComponentRegistry::Get().Find(type);
        if (!info) throw LayoutError(std::string(file_), path, "unknown component type \"" + type + "\"");
        // A fresh object as the loader makes it: inactive, its rect transform first.
        GameObject* obj = GameObject::New("Entry", scratch_);
        eng::Component* rt = obj->AddComponent<RectTransform>();
        // The object already has its RectTransform, so an entry of that type is tried on it
        // instead of adding a second one.
        eng::Component* target = info->type == typeid(RectTransform) ? rt : info->add(*obj);
        LayoutWriteContext wctx;
        wctx.root = obj;
        LayoutReadContext rctx;
        rctx.file = file_;
        rctx.root = obj;
        Json out = Json::object();
        for (auto& [key, value] : c.items()) {
            if (key == "type") {
                out[key] = value;
                continue;
            }
            const ComponentFieldInfo* field = info->FindField(key);
            if (!field)
                throw LayoutError(std::string(file_), path + " [" + type + "]",
                                  "unknown field \"" + key + "\"");
            Json current;
            try {
                current = field->write(*target, wctx);
            } catch (const std::exception&) {
                // A field that cannot be written out compares as null, so any value but null is
                // kept.
                current = Json();
            }
            if (!HasReference(value) && SameValue(value, current)) continue;  // setting it changes nothing
            out[key] = value;
            // Later fields are compared with the state this one leaves (properties may move others).
            if (!HasReference(value)) {
                // Values with references are not applied, since their targets do not exist under
                // the temporary object. A value that fails to read is still kept as written, and
                // the remaining fields are checked all the same.
                try {
                    field->read(*target, value, rctx);
                } catch (const std::exception&) {
                }
            }
        }
        GameObject::Destroy(obj);
        // Size 1 means only "type" is left. Other component types keep such a bare entry, because
        // the entry itself is what adds the component.
        if (target == rt && out.size() == 1) return nullptr;
        return out;
    }

    std::string file_;
    GameObject* scratch_;
};

}  // namespace

bool LayoutFormat::IsLayout(const Json& doc) {
    return doc.is_object() && doc.contains("root") && doc["root"].is_object();
}

Json LayoutFormat::Compact(const Json& doc, std::string_view file) {
    if (!IsLayout(doc)) throw LayoutError(std::string(file), "", "a layout needs a \"root\" object");
    Compactor compactor(file);
    Json out = Json::object();
    // Only the tree under "root" is compacted; other top-level keys are copied as they are.
    for (auto& [key, value] : doc.items()) out[key] = key == "root" ? compactor.Node(value, "") : value;
    return out;
}

std::vector<std::filesystem::path> LayoutFormat::LayoutFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // Errors go to ec instead of being thrown: a missing folder gives an empty list, and an error
    // on the way ends the walk with the files found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::ifstream in(it->path(), std::ios::binary);
        // Parsing without exceptions marks bad JSON as discarded, so such files are skipped, as
        // are JSON files that are no layout.
        Json doc = Json::parse(in, nullptr, false);
        if (!doc.is_discarded() && IsLayout(doc)) files.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::string LayoutFormat::Print(const Json& value) {
    Printer p;
    // The outermost object is not hugged: if it does not fit on one line, each top-level member
    // starts its own line, indented by 2.
    p.Emit(value, 0, false);
    return p.out + "\n";
}

// Throws LayoutError for text that is not JSON, for a missing "root" object and for unknown
// component types or fields; file is used only to name the source in those errors.
std::string LayoutFormat::Format(std::string_view text, std::string_view file) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw LayoutError(std::string(file), "", "not valid JSON");
    return Print(Compact(doc, file));
}

}  // namespace eng
