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

TEST(LightCurveFilters, PutTheTextBeforeEveryPattern) {
    EXPECT_EQ(FolderImportFilter(u"Her"),
              u"Speziell(Her*.jpg;Her*.ps;Her*.pdf)|Her*.jpg;Her*.ps;Her*.pdf|Bilder(*.jpg;*.ps;*.pdf)|"
              u"*.jpg;*.ps;*.pdf|Alle(*.*)|*.*||");
    EXPECT_EQ(FolderImportFilter(u""),
              u"Speziell(*.jpg;*.ps;*.pdf)|*.jpg;*.ps;*.pdf|Bilder(*.jpg;*.ps;*.pdf)|*.jpg;*.ps;*.pdf|Alle(*.*)|*.*||");
    EXPECT_EQ(OpenLightCurveFilter(u"Her_AR"),
              u"Speziell(Her_AR*.jpg;Her_AR*.ps;Her_AR*.pdf;Her_AR*.png)|Her_AR*.jpg;Her_AR*.ps;Her_AR*.pdf;"
              u"Her_AR*.png|Bilder(*.jpg;*.ps;*.pdf;*.png)|*.jpg;*.ps;*.pdf;*.png|Alle(*.*)|*.* ||");
    // A "%s" in the value is text, not another place to fill.
    EXPECT_EQ(FolderImportFilter(u"%s"),
              u"Speziell(%s*.jpg;%s*.ps;%s*.pdf)|%s*.jpg;%s*.ps;%s*.pdf|Bilder(*.jpg;*.ps;*.pdf)|*.jpg;*.ps;*.pdf|"
              u"Alle(*.*)|*.*||");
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
