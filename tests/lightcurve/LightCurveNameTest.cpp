#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "lightcurve/LightCurveName.h"
#include "support/TestFiles.h"

namespace varitim::testing {
namespace {

TEST(LightCurveNamePart, SplitsAtUnderscoresOnly) {
    const struct {
        std::u16string name;
        std::size_t k;
        std::u16string part;
    } cases[] = {
        {u"Her_AR_57123_XKW.jpg", 0, u"Her"},
        {u"Her_AR_57123_XKW.jpg", 1, u"AR"},
        {u"Her_AR_57123_XKW.jpg", 2, u"57123"},
        {u"Her_AR_57123_XKW.jpg", 3, u"XKW.jpg"},
        {u"Her_AR_57123_XKW.jpg", 4, u""},
        {u"Her_AR_57123_XKW.jpg", 40, u""},
        {u"curve.jpg", 0, u"curve.jpg"},
        {u"curve.jpg", 1, u""},
        {u"_x", 0, u""},
        {u"_x", 1, u"x"},
        {u"a__b", 1, u""},
        {u"a__b", 2, u"b"},
        {u"a_", 1, u""},
        {u"a b.c_d e", 0, u"a b.c"},
        {u"a b.c_d e", 1, u"d e"},
        {u"", 0, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LightCurveNamePart(c.name, c.k), c.part) << U8(c.name) << " part " << c.k;
}

TEST(FieldsForOneLine, NamesGiveTheFourMembers) {
    const struct {
        std::u16string name;
        LightCurveFields fields;
    } cases[] = {
        {u"Her_AR_57123_XKW.jpg", {u"Her", u"AR", u"57123.", u"XKW"}},
        {u"Her_AR_57123_XKW_2.pdf", {u"Her", u"AR", u"57123.", u"XKW"}},
        {u"Her_AR_57123.jpg", {u"Her", u"AR", u"57123.jpg.", u""}},
        {u"Her_AR_57123_.jpg", {u"Her", u"AR", u"57123.", u".jpg"}},
        {u"curve.jpg", {u"curve.jpg", u"", u".", u""}},
        // The "." goes onto the date whatever it holds.
        {u"Her_AR_57123.5_XKW.jpg", {u"Her", u"AR", u"57123.5.", u"XKW"}},
        // Blanks before a "_" leave the first three parts; blanks after one stay.
        {u"Her _AR\t_57123 _XKW.jpg", {u"Her", u"AR", u"57123.", u"XKW"}},
        {u" Her_ AR_ 57123_ XKW.jpg", {u" Her", u" AR", u" 57123.", u" XKW"}},
        // The code is cut at its "." and not trimmed.
        {u"Her_AR_57123_XKW .jpg", {u"Her", u"AR", u"57123.", u"XKW "}},
        {u"Her_AR_57123_XKW", {u"Her", u"AR", u"57123.", u"XKW"}},
        {u"Her_AR_57123_X.K.W.jpg", {u"Her", u"AR", u"57123.", u"X"}},
        // Unicode spaces count as white space too.
        {u"Her\u00A0_AR\u3000_57123\u2003_XKW.jpg", {u"Her", u"AR", u"57123.", u"XKW"}},
        // A long constellation is taken as it is; the form check deals with it.
        {u"Herc_AR_57123_XKW.jpg", {u"Herc", u"AR", u"57123.", u"XKW"}},
    };
    for (const auto& c : cases) EXPECT_EQ(FieldsForOneLine(c.name), c.fields) << U8(c.name);
}

TEST(FieldsForFolderImport, NamesGiveTheMembersAndMaybeACode) {
    const struct {
        std::u16string name;
        LightCurveFields fields;
    } cases[] = {
        {u"Her_AR_57123_XKW.jpg", {u"Her", u"AR", u"57123", u"XKW"}},
        {u"Her_AR_57123_2_XKW.pdf", {u"Her", u"AR", u"57123", u"XKW"}},
        // A fifth part with a "." wins over the fourth, whatever both hold.
        {u"Her_AR_57123_XKW_2.pdf", {u"Her", u"AR", u"57123", u"2"}},
        {u"Her_AR_57123_XKW.jpg_ABC.png", {u"Her", u"AR", u"57123", u"ABC"}},
        // A fifth part that fails the test leaves the fourth's code.
        {u"Her_AR_57123_XKW.jpg_notes", {u"Her", u"AR", u"57123", u"XKW"}},
        {u"Her_AR_57123_XKW.jpg_.png", {u"Her", u"AR", u"57123", u"XKW"}},
        // No code in either part: the form keeps its own.
        {u"Her_AR_57123.pdf", {u"Her", u"AR", u"57123.pdf", std::nullopt}},
        {u"Her_AR_57123_.jpg", {u"Her", u"AR", u"57123", std::nullopt}},
        {u"Her_AR_57123_XKW_2", {u"Her", u"AR", u"57123", std::nullopt}},
        {u"report.pdf", {u"report.pdf", u"", u"", std::nullopt}},
        {u"x.psd", {u"x.psd", u"", u"", std::nullopt}},
        {u"Her _AR _57123 _ XKW.jpg", {u"Her", u"AR", u"57123", u" XKW"}},
    };
    for (const auto& c : cases) EXPECT_EQ(FieldsForFolderImport(c.name), c.fields) << U8(c.name);
}

TEST(IsAcceptedLightCurveName, TakesTheSixTextsAnywhereCaseAsWritten) {
    for (const char16_t* name : {u"a.jpg", u"a.JPG", u"a.ps", u"a.png", u"a.PDF", u"a.pdf", u"x.psd",
                                 u"a.jpg.txt", u".pdf", u"Her_AR_57123_XKW.jpg", u"a.pdfx"})
        EXPECT_TRUE(IsAcceptedLightCurveName(name)) << U8(name);
    for (const char16_t* name : {u"a.PNG", u"a.PS", u"a.Jpg", u"a.jpeg", u"a.Pdf", u"notes.txt", u"jpg",
                                 u"a_jpg", u".", u"..", u""})
        EXPECT_FALSE(IsAcceptedLightCurveName(name)) << U8(name);
}

TEST(LightCurveNameLess, OrdersWithoutRegardToCaseThenByPlainText) {
    // Shuffled on purpose; the expected order compares upper-case forms
    // character by character ("_" after the letters, "10" before "2"), with
    // names equal but for case in plain order.
    std::vector<std::u16string> names = {u"uma_tx.jpg", u"Her_AR_2.jpg", u"cas_rz.jpg", u"UMaX.jpg",
                                         u"Cas_RZ.jpg", u"her_ar_10.jpg", u"CAS_RZ.jpg", u"Ärger.jpg",
                                         u"Zeta.jpg",   u"ärger.jpg",     u"Her_AR.jpg"};
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return LightCurveNameLess(a, b); });
    const std::vector<std::u16string> expected = {
        u"CAS_RZ.jpg", u"Cas_RZ.jpg", u"cas_rz.jpg", u"Her_AR.jpg", u"her_ar_10.jpg", u"Her_AR_2.jpg",
        u"UMaX.jpg",   u"uma_tx.jpg", u"Zeta.jpg",   u"Ärger.jpg",  u"ärger.jpg",
    };
    EXPECT_EQ(names, expected);

    // A strict order: irreflexive, and only one of two different names comes first.
    for (const auto& a : expected) {
        EXPECT_FALSE(LightCurveNameLess(a, a)) << U8(a);
        for (const auto& b : expected) {
            if (a == b) continue;
            EXPECT_NE(LightCurveNameLess(a, b), LightCurveNameLess(b, a)) << U8(a) << " " << U8(b);
        }
    }
}

// A file dialog's filter as the editor hands it on: pairs of a label and its
// patterns, all separated by "|", the list ended by an empty label ("||").
struct FilterEntry {
    std::u16string label;
    std::vector<std::u16string> patterns;  // as the dialog takes them: without blanks around
    bool operator==(const FilterEntry&) const = default;
};

std::vector<std::u16string> SplitAt(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos) return parts;
        start = end + 1;
    }
}

std::u16string Trimmed(std::u16string_view text) {
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    return std::u16string(text.substr(first, text.find_last_not_of(u' ') - first + 1));
}

// The entries before the end of the list; nothing if the list is not ended.
std::optional<std::vector<FilterEntry>> FilterEntries(std::u16string_view filter) {
    const std::vector<std::u16string> parts = SplitAt(filter, u'|');
    std::vector<FilterEntry> entries;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) return entries;
        FilterEntry entry{parts[i], {}};
        for (const std::u16string& pattern : SplitAt(parts[i + 1], u';')) entry.patterns.push_back(Trimmed(pattern));
        entries.push_back(std::move(entry));
    }
    return std::nullopt;
}

// A pattern as a file dialog reads it: "*" stands for any run of characters,
// everything else for itself.
bool Matches(std::u16string_view pattern, std::u16string_view name) {
    if (pattern.empty()) return name.empty();
    if (pattern[0] == u'*')
        return Matches(pattern.substr(1), name) || (!name.empty() && Matches(pattern, name.substr(1)));
    return !name.empty() && pattern[0] == name[0] && Matches(pattern.substr(1), name.substr(1));
}

bool EntryMatches(const FilterEntry& entry, std::u16string_view name) {
    return std::any_of(entry.patterns.begin(), entry.patterns.end(),
                       [&](const std::u16string& pattern) { return Matches(pattern, name); });
}

TEST(LightCurveFilters, OfferTheStarsCurvesThenAllCurvesThenAllFiles) {
    const struct {
        const char* name;
        std::u16string filter;
        std::vector<std::u16string> ownCurves;     // the first entry offers these
        std::vector<std::u16string> otherCurves;   // the second, not the first
        std::vector<std::u16string> neither;       // only the third, every file
    } cases[] = {
        {"folder import", FolderImportFilter(u"Her"),
         {u"Her_AR_57123_XKW.jpg", u"Her_V566_57130_XKW.ps", u"Her.pdf", u"Herc_AR_1.jpg"},
         {u"Cas_RZ_57123_XKW.jpg", u"x.Her.ps", u"a.pdf"},
         // Its scan takes png files all the same; the dialog offers them only under every file.
         {u"Her_AR_57123_XKW.png", u"Her_AR.jpeg", u"notes.txt", u"Her_AR.jpg.txt"}},
        {"folder import, no constellation yet", FolderImportFilter(u""),
         {u"Her_AR_57123_XKW.jpg", u"Cas_RZ.ps", u"a.pdf"},
         {},
         {u"a.png", u"notes.txt"}},
        // The value is text: a "%s" in it is no second place to fill.
        {"folder import, a constellation with a per cent sign", FolderImportFilter(u"%s"),
         {u"%s_AR.jpg"},
         {u"Her_AR.jpg", u"%d_AR.jpg"},
         {u"%s_AR.png"}},
        {"one light curve", OpenLightCurveFilter(u"Her_AR"),
         {u"Her_AR_57123_XKW.jpg", u"Her_AR_57123_XKW.png", u"Her_AR.ps", u"Her_AR_2.pdf"},
         {u"Her_AB_57123_XKW.jpg", u"Her_57123.png", u"Cas_RZ.ps"},
         {u"Her_AR.jpeg", u"Her_AR_notes.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::vector<FilterEntry>> entries = FilterEntries(c.filter);
        ASSERT_TRUE(entries.has_value()) << "the list ends with an empty label";
        ASSERT_EQ(entries->size(), 3u);
        // The labels the observer chooses from, each showing its own patterns.
        const char16_t* const names[] = {u"Speziell", u"Bilder", u"Alle"};
        for (std::size_t k = 0; k < 3; ++k) {
            const FilterEntry& entry = (*entries)[k];
            std::u16string shown;
            for (const std::u16string& pattern : entry.patterns) shown += (shown.empty() ? u"" : u";") + pattern;
            EXPECT_EQ(entry.label, names[k] + (u"(" + shown + u")"));
        }
        const FilterEntry& own = (*entries)[0];
        const FilterEntry& curves = (*entries)[1];
        const FilterEntry& all = (*entries)[2];
        EXPECT_EQ(all.patterns, std::vector<std::u16string>{u"*.*"});
        for (const std::u16string& name : c.ownCurves) {
            EXPECT_TRUE(EntryMatches(own, name)) << U8(name);
            EXPECT_TRUE(EntryMatches(curves, name)) << U8(name);
        }
        for (const std::u16string& name : c.otherCurves) {
            EXPECT_FALSE(EntryMatches(own, name)) << U8(name);
            EXPECT_TRUE(EntryMatches(curves, name)) << U8(name);
        }
        for (const std::u16string& name : c.neither) {
            EXPECT_FALSE(EntryMatches(own, name)) << U8(name);
            EXPECT_FALSE(EntryMatches(curves, name)) << U8(name);
        }
        for (const auto* list : {&c.ownCurves, &c.otherCurves, &c.neither})
            for (const std::u16string& name : *list) EXPECT_TRUE(EntryMatches(all, name)) << U8(name);
    }
    // The two dialogs offer the same kinds of curves but for png, which only
    // the dialog for one light curve offers.
    const FilterEntry importCurves = FilterEntries(FolderImportFilter(u""))->at(1);
    const FilterEntry openCurves = FilterEntries(OpenLightCurveFilter(u""))->at(1);
    EXPECT_FALSE(EntryMatches(importCurves, u"a.png"));
    EXPECT_TRUE(EntryMatches(openCurves, u"a.png"));
}

TEST(PathText, SplitsAtTheLastSlashOrBackslash) {
    const struct {
        std::u16string path, folder, name;
    } cases[] = {
        {u"/home/obs/LiKu/Her_AR_57123_XKW.jpg", u"/home/obs/LiKu/", u"Her_AR_57123_XKW.jpg"},
        {u"C:\\LiKu\\Her_AR_57123_XKW.jpg", u"C:\\LiKu\\", u"Her_AR_57123_XKW.jpg"},
        {u"C:/LiKu\\2024/a.jpg", u"C:/LiKu\\2024/", u"a.jpg"},
        {u"a.jpg", u"", u"a.jpg"},
        {u"/", u"/", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderOfPathText(c.path), c.folder) << U8(c.path);
        EXPECT_EQ(NameOfPathText(c.path), c.name) << U8(c.path);
    }
}

}  // namespace
}  // namespace varitim::testing
