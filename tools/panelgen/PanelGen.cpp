// Writes the panel bases of the screens from their layout files: for a layout whose root carries a screen
// component `UI<Name>Panel`, the class `UI<Name>PanelBase` with one field per named child and an
// OnInitCompos that binds them (`R_<Name>_<Type>` through GetComp<Type>, `R_<Name>` through GetComp).
//
//     panelgen --src <src dir> --out <dir> --stamp <file> <layout.json>...
//
// Types are found by their header `<Type>.h` under the source folder (engine types live in namespace eng).
// Only headers whose text changed are rewritten, so a layout edit rebuilds only the screens it concerns.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

struct Field {
    std::string name;
    std::string cppType;  // empty for a plain scene object
};

struct Generated {
    std::string className;
    std::string layoutName;
    std::string address;  // "UI/<Name>", as the panel manager loads it
    std::vector<Field> fields;
    std::set<std::string> headers;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class TypeIndex {
public:
    explicit TypeIndex(const fs::path& src) {
        static const std::regex derived(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:eng::)?(\w+))");
        for (auto& entry : fs::recursive_directory_iterator(src)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
            std::string rel = fs::relative(entry.path(), src).generic_string();
            headers_[entry.path().stem().string()].push_back(rel);
            std::string text = ReadFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), derived), end; it != end; ++it)
                bases_.try_emplace((*it)[1].str(), (*it)[2].str());
        }
        for (auto& [type, list] : headers_) std::sort(list.begin(), list.end());
    }

    /// Whether a component of type `type` is a `wanted` (the same type or derived from it).
    bool IsA(std::string type, const std::string& wanted) const {
        for (int depth = 0; depth < 32 && !type.empty(); ++depth) {
            if (type == wanted) return true;
            auto it = bases_.find(type);
            type = it == bases_.end() ? std::string() : it->second;
        }
        return false;
    }

    /// The header of a type: the engine's UI toolkit first, then the only other match.
    std::string Header(const std::string& type) const {
        auto it = headers_.find(type);
        if (it == headers_.end()) return {};
        for (auto& h : it->second)
            if (h.starts_with("engine/ui/")) return h;
        return it->second.front();
    }

private:
    std::map<std::string, std::vector<std::string>> headers_;
    std::map<std::string, std::string> bases_;  // class -> its first public base
};

/// The screen component on the layout's root, or empty when the layout is not a screen of its own.
std::string ScreenType(const Json& root) {
    if (!root.contains("components") || !root["components"].is_array()) return {};
    for (auto& c : root["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
        std::string type = c["type"].get<std::string>();
        if (type != "UIPanel" && type.starts_with("UI") && type.ends_with("Panel")) return type;
    }
    return {};
}

/// One binding of the layout: its name and the path of its object from the root (none: not a path).
struct Binding {
    std::string name;
    std::optional<std::string> path;
};

/// Every binding of the layout in order: its "names" list, then the screen component's own list.
std::vector<Binding> Bindings(const Json& doc, const std::string& screenType) {
    std::vector<Binding> names;
    auto pathOf = [](const Json& entry, const char* key) -> std::optional<std::string> {
        if (!entry.contains(key)) return std::nullopt;
        const Json& v = entry[key];
        if (v.is_string()) return v.get<std::string>();
        if (v.is_object() && v.contains("ref") && v["ref"].is_string()) return v["ref"].get<std::string>();
        return std::nullopt;
    };
    if (doc.contains("names") && doc["names"].is_array())
        for (auto& n : doc["names"])
            if (n.is_object() && n.contains("name") && n["name"].is_string())
                names.push_back({n["name"].get<std::string>(), pathOf(n, "path")});
    for (auto& c : doc["root"]["components"]) {
        if (!c.is_object() || c.value("type", "") != screenType || !c.contains("compItemList")) continue;
        for (auto& item : c["compItemList"])
            if (item.is_object() && item.contains("Name") && item["Name"].is_string())
                names.push_back({item["Name"].get<std::string>(), pathOf(item, "Obj")});
    }
    return names;
}

/// An object as the loader builds it: one that includes a reusable piece ({"layout": "UI/Widgets/X"})
/// carries the piece root's components and children first, then its own.
Json Expanded(const Json& object, const fs::path& assets, int depth = 0) {
    if (!object.is_object() || !object.contains("layout") || !object["layout"].is_string()) return object;
    std::string address = object["layout"].get<std::string>();
    if (depth > 16) throw std::runtime_error("pieces nest too deep at " + address);
    fs::path file = assets / (address + ".json");
    std::error_code ec;
    if (!fs::exists(file, ec))
        throw std::runtime_error("the piece " + address + " is not under " + assets.string());
    Json doc = Json::parse(ReadFile(file), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("root") || !doc["root"].is_object())
        throw std::runtime_error(file.string() + ": not a layout (a JSON object with a \"root\" object)");
    Json piece = Expanded(doc["root"], assets, depth + 1);
    Json out = object;
    out.erase("layout");
    for (const char* key : {"components", "children"}) {
        Json merged = Json::array();
        for (const Json* from : std::initializer_list<const Json*>{&piece, &object})
            if (from->contains(key) && (*from)[key].is_array())
                for (auto& item : (*from)[key]) merged.push_back(item);
        out[key] = std::move(merged);
    }
    return out;
}

/// The object a path names from the root ("A/B", "@n" for the n-th child, "" or "." for the root).
std::optional<Json> FindObject(const Json& root, std::string_view path, const fs::path& assets) {
    Json cur = Expanded(root, assets);
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string part(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Json* next = nullptr;
        if (cur.contains("children") && cur["children"].is_array()) {
            const Json& kids = cur["children"];
            if (part.size() > 1 && part[0] == '@' &&
                std::all_of(part.begin() + 1, part.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
                size_t index = std::stoul(part.substr(1));
                if (index < kids.size()) next = &kids[index];
            } else {
                for (auto& kid : kids)
                    if (kid.is_object() && kid.value("name", "") == part) {
                        next = &kid;
                        break;
                    }
            }
        }
        if (!next) return std::nullopt;
        Json found = Expanded(*next, assets);
        cur = std::move(found);
    }
    return cur;
}

/// The component types an object of the layout carries (every object has a RectTransform).
std::vector<std::string> ComponentTypes(const Json& object) {
    std::vector<std::string> types{"RectTransform", "Transform"};
    if (object.contains("components") && object["components"].is_array())
        for (auto& c : object["components"])
            if (c.is_object() && c.contains("type") && c["type"].is_string())
                types.push_back(c["type"].get<std::string>());
    return types;
}

Generated Describe(const fs::path& layout, const Json& doc, const std::string& screenType,
                   const TypeIndex& types) {
    Generated g;
    g.className = screenType + "Base";
    g.layoutName = layout.filename().string();
    g.address = "UI/" + layout.stem().string();
    g.headers.insert("framework/ui/UIPanel.h");
    std::set<std::string> seen;
    for (auto& binding : Bindings(doc, screenType)) {
        const std::string& name = binding.name;
        if (!seen.insert(name).second) continue;  // the first entry of a name is the one bound
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(layout.string() + ": named child \"" + name + "\": " + why);
        };
        if (name.rfind("R_", 0) != 0 || name.size() < 3) fail("binding names start with R_");
        for (char ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_')
                fail("a binding name is a C++ identifier");
        std::optional<Json> object;
        if (binding.path) object = FindObject(doc["root"], *binding.path, layout.parent_path().parent_path());
        if (!object) fail("its path \"" + binding.path.value_or("") + "\" names no object of the layout");
        std::string rest = name.substr(2);
        auto cut = rest.rfind('_');
        Field f{name, ""};
        if (cut != std::string::npos) {
            std::string type = rest.substr(cut + 1);
            if (type.empty()) fail("the type after the last '_' is missing");
            if (type != "GameObject") {
                std::string header = types.Header(type);
                if (header.empty())
                    fail("no header " + type + ".h under the source folder declares its type");
                auto carried = ComponentTypes(*object);
                if (std::none_of(carried.begin(), carried.end(),
                                 [&](const std::string& t) { return types.IsA(t, type); }))
                    fail("its object \"" + *binding.path + "\" has no " + type + " component");
                g.headers.insert(header);
                f.cppType = (header.starts_with("engine/") ? "eng::" : "") + type;
            }
        }
        g.fields.push_back(f);
    }
    return g;
}

std::string Render(const Generated& g) {
    std::ostringstream o;
    o << "// Generated by panelgen from assets/UI/" << g.layoutName << "; edit the layout, not this file.\n"
      << "#pragma once\n";
    for (auto& h : g.headers) o << "#include \"" << h << "\"\n";
    o << "#include \"engine/core/GameObject.h\"\n#include \"engine/core/Ref.h\"\n\n"
      << "/// The named children of the " << g.layoutName << " layout, bound when the panel is created.\n"
      << "class " << g.className << " : public UIPanel {\npublic:\n";
    for (auto& f : g.fields)
        o << "    eng::Ref<" << (f.cppType.empty() ? "eng::GameObject" : f.cppType) << "> " << f.name
          << ";\n";
    o << "\nprotected:\n    void OnInitCompos() override {\n";
    for (auto& f : g.fields) {
        if (f.cppType.empty())
            o << "        " << f.name << " = BindComp(\"" << g.address << "\", \"" << f.name << "\");\n";
        else
            o << "        " << f.name << " = BindComp<" << f.cppType << ">(\"" << g.address << "\", \""
              << f.name << "\");\n";
    }
    o << "    }\n};\n";
    return o.str();
}

int Run(int argc, char** argv) {
    fs::path src, out, stamp;
    std::vector<fs::path> layouts;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> fs::path {
            if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
            return argv[++i];
        };
        if (a == "--src")
            src = value();
        else if (a == "--out")
            out = value();
        else if (a == "--stamp")
            stamp = value();
        else
            layouts.push_back(a);
    }
    if (src.empty() || out.empty())
        throw std::runtime_error("usage: panelgen --src DIR --out DIR [--stamp FILE] LAYOUT...");
    TypeIndex types(src);
    fs::create_directories(out);
    std::set<std::string> written;
    for (auto& layout : layouts) {
        Json doc = Json::parse(ReadFile(layout), nullptr, false);
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("root") || !doc["root"].is_object())
            throw std::runtime_error(layout.string() +
                                     ": not a layout (a JSON object with a \"root\" object)");
        std::string screen = ScreenType(doc["root"]);
        if (screen.empty()) continue;
        Generated g = Describe(layout, doc, screen, types);
        std::string file = g.className + ".h";
        if (!written.insert(file).second)
            throw std::runtime_error(layout.string() + ": a second layout declares the screen " + screen);
        std::string text = Render(g);
        fs::path target = out / file;
        std::error_code ec;
        if (!fs::exists(target, ec) || ReadFile(target) != text) {
            fs::path part = target;
            part += ".part";
            std::ofstream(part, std::ios::binary) << text;
            fs::rename(part, target);
        }
    }
    // Bases of layouts that are gone go too.
    for (auto& entry : fs::directory_iterator(out)) {
        std::string name = entry.path().filename().string();
        if (name.ends_with("Base.h") && !written.count(name)) fs::remove(entry.path());
    }
    if (!stamp.empty()) std::ofstream(stamp) << written.size() << " panel bases\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "panelgen: " << e.what() << "\n";
        return 1;
    }
}
