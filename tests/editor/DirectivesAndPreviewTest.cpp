#include "support/EditorFixture.h"
#include "editor/Preview.h"

namespace varitim::testing {
namespace {

class Directives : public EditorTest {};

TEST_F(Directives, TheKeywordPressedLastStandsFirst) {
    const struct {
        std::u16string remark;
        std::vector<void (CReportEditorDlg::*)()> presses;
        std::u16string expected;
    } cases[] = {
        {u"abc", {&CReportEditorDlg::OnDirectivePer, &CReportEditorDlg::OnDirectiveEpo}, u"#EPO #PER abc"},
        {u"abc", {&CReportEditorDlg::OnDirectiveRedu, &CReportEditorDlg::OnDirectiveRedu}, u"#REDU #REDU abc"},
        {u"", {&CReportEditorDlg::OnDirectiveTyp}, u"#TYP "},
        {u"x", {&CReportEditorDlg::OnDirectiveEpo}, u"#EPO x"},
    };
    for (const auto& c : cases) {
        fake.Type(ControlId::Remark, c.remark);
        for (auto press : c.presses) (dlg.*press)();
        EXPECT_EQ(Shown(ControlId::Remark), c.expected);
        EXPECT_EQ(dlg.Report().m_lines[4], "") << "the table waits for the next store";
    }
}

TEST_F(Directives, AnEmptyRemarkLoadsBackWithoutTheBlank) {
    fake.Type(ControlId::Remark, u"");
    dlg.OnDirectiveRedu();
    EXPECT_EQ(dlg.m_remark, u"#REDU ");
    dlg.OnNextLine();  // stores line 4 (the last line: the move is refused)
    dlg.LoadTableLine(4);
    EXPECT_EQ(dlg.m_remark, u"#REDU");
}

class Preview : public EditorTest {};

TEST_F(Preview, NumbersEveryReportLineAndShowsBytesAsTheFormDoes) {
    EXPECT_EQ(Shown(ControlId::Preview), u"") << "empty until a command builds it";
    dlg.OnRefreshPreview();
    EXPECT_EQ(Shown(ControlId::Preview), u"[01] #TYPE= KSOVaritim\n\r\n[02] #DELIM=|\n\r\n"
                                         u"[03] #STB|Sternname|Phase|JDgeo|JDhel|Fehler|U,Sec,...\n\r\n[04] \r\n");

    std::vector<std::string> lines(97, "x");
    lines[0] = "\x80 \xe4";
    SetReport(lines, 4);
    dlg.OnRefreshPreview();
    const std::u16string preview = Shown(ControlId::Preview);
    EXPECT_NE(preview.find(u"[04] € ä\n\r\n"), std::u16string::npos);
    EXPECT_NE(preview.find(u"[99] x\n\r\n[100] x\n\r\n"), std::u16string::npos);
    EXPECT_EQ(preview.find(u"[101]"), std::u16string::npos);
}

TEST_F(Preview, ShowsTheTableNotTheFormAndReplacesTyping) {
    dlg.OnRefreshPreview();
    const auto before = Shown(ControlId::Preview);
    fake.Type(ControlId::Stb, u"Her");
    dlg.OnRefreshPreview();
    EXPECT_EQ(Shown(ControlId::Stb), u"");
    EXPECT_EQ(Shown(ControlId::Preview), before);
}

// Nothing can be typed into the preview, so a pull leaves it as the editor
// built it.
TEST_F(Preview, IsOnlyShownNeverReadBack) {
    dlg.OnRefreshPreview();
    const std::u16string built = dlg.m_preview;
    ASSERT_FALSE(built.empty());
    fake.Type(ControlId::Preview, u"getippt");
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_preview, built);
}

}  // namespace
}  // namespace varitim::testing
