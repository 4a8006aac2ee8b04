/*
 * Drives the panelgen program from the build directory as a separate process and judges it by its
 * exit status and by the text of the header it writes. Each test builds a layout with Layout,
 * passes it to Generate, then searches the returned header for exact lines of C++. Nothing here
 * compiles the header, so the checks hold only for the spelling of the generated code.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace {

// Runs the build's panel-base generator on one layout; returns its exit status.
int Generate(const TempDir& dir, const std::string& layout, std::string& header) {
    // The temporary stream closes at the end of this statement, so the layout is flushed to disk
    // before the command reads it.
    std::ofstream(dir.Path() / "UITestPanel.json") << layout;
    auto src = std::filesystem::path(POEM_TEST_DATA_DIR).parent_path().parent_path() / "src";
    std::string cmd = std::string("\"") + POEM_BINARY_DIR + "/panelgen\" --src \"" + src.string() +
                      "\" --out \"" + (dir.Path() / "out").string() + "\" \"" +
                      (dir.Path() / "UITestPanel.json").string() + "\" 2>\"" +
                      (dir.Path() / "err.txt").string() + "\"";
    int status = std::system(cmd.c_str());
    // If no header was written, the stream fails to open and header becomes an empty string, which
    // the refusal test relies on.
    std::ifstream in(dir.Path() / "out" / "UITestPanelBase.h");
    std::stringstream ss;
    ss << in.rdbuf();
    header = ss.str();
    return status;
}

// A screen layout with four children: A and B texts, C a plain object, D a common button.
std::string Layout(const std::string& names) {
    return R"({"root": {"name": "UITestPanel", "components": [{"type": "UITestPanel"}], "children": [
        {"name": "A", "components": [{"type": "Text"}]}, {"name": "B", "components": [{"type": "Text"}]},
        {"name": "C"}, {"name": "D", "components": [{"type": "CommonButton"}]}]}, "names": [)" +
           names + "]}";
}

TEST(PanelGenTest, WritesOneBoundFieldPerNamedChildFirstNameWinning) {
    TempDir dir("panelgen");
    std::string header;
    ASSERT_EQ(
        Generate(dir, Layout(R"({"name": "R_Msg_Text", "path": "A"}, {"name": "R_Msg_Text", "path": "B"},
                                      {"name": "R_Item", "path": "C"}, {"name": "R_Ok_CommonButton", "path": "D"})"),
                 header),
        0);
    EXPECT_NE(header.find("class UITestPanelBase : public UIPanel"), std::string::npos);
    EXPECT_NE(header.find("eng::Ref<eng::Text> R_Msg_Text;"), std::string::npos);
    EXPECT_NE(header.find("R_Msg_Text = BindComp<eng::Text>(\"UI/UITestPanel\", \"R_Msg_Text\");"),
              std::string::npos);
    EXPECT_NE(header.find("eng::Ref<eng::GameObject> R_Item;"), std::string::npos);
    EXPECT_NE(header.find("R_Item = BindComp(\"UI/UITestPanel\", \"R_Item\");"), std::string::npos);
    EXPECT_NE(header.find("#include \"framework/ui/CommonButton.h\""), std::string::npos);
    EXPECT_NE(header.find("eng::Ref<CommonButton> R_Ok_CommonButton;"), std::string::npos);
    // Searching again from one past the first hit proves a single declaration. The binding line
    // does not count as a hit, because there the name is followed by a space or a quote, not a
    // semicolon.
    EXPECT_EQ(header.find("R_Msg_Text;", header.find("R_Msg_Text;") + 1), std::string::npos);
}

TEST(PanelGenTest, RefusesAnUnknownTypeABadNameOrAChildWithoutItsComponent) {
    // In order: an unknown suffix, a missing R_ prefix, a hyphen that no C++ identifier may hold,
    // a text name on the plain object C, a Button name on D's CommonButton, and a path to no
    // child.
    for (const char* names :
         {R"({"name": "R_Msg_Txt", "path": "A"})", R"({"name": "Msg_Text", "path": "A"})",
          R"({"name": "R_My-Name", "path": "A"})", R"({"name": "R_Item_Text", "path": "C"})",
          R"({"name": "R_Ok_Button", "path": "D"})", R"({"name": "R_Gone", "path": "Z"})"}) {
        TempDir dir("panelgen");
        std::string header;
        EXPECT_NE(Generate(dir, Layout(names), header), 0) << names;
        EXPECT_TRUE(header.empty());
    }
}

}  // namespace
