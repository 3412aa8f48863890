// The readers: one small fixture per format and time scale, and the refusals
// of bad input, each message exactly as the observer reads it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestFiles.h"
#include "timing/Photometry.h"

namespace varitim::timing {
namespace {

const std::filesystem::path kData = VARITIM_TIMING_DATA_DIR;

struct FormatCase {
    const char* file;
    PhotometryFormat format;
    TimeScale scale;
    bool scaleStated;
    double reduction;
    ValueKind kind;
    const char* timeColumn;
    const char* valueColumn;
    double firstTime;
    double firstValue;
};

// Every fixture holds the same 15 points of one eclipse, written as each program writes them.
const FormatCase kFormats[] = {
    {"plain-jd-blanks.txt", PhotometryFormat::PlainText, TimeScale::JdUtc, true, 0.0, ValueKind::Magnitude, "JD", "V",
     2459000.41370, 11.4219},
    {"plain-hjd-semicolon-comma.csv", PhotometryFormat::PlainText, TimeScale::HjdUtc, true, 0.0, ValueKind::Magnitude,
     "HJD", "V", 2459000.41780, 11.4219},
    {"plain-reduced-no-header.txt", PhotometryFormat::PlainText, TimeScale::JdUtc, false, 2400000.0, ValueKind::Unknown,
     "", "", 59000.41370, 11.4219},
    {"plain-mjd-flux-comma.csv", PhotometryFormat::PlainText, TimeScale::JdUtc, true, 2400000.5, ValueKind::Flux, "MJD",
     "rel_flux", 58999.91370, 0.81513},
    {"plain-bjd-tab-reduced.txt", PhotometryFormat::PlainText, TimeScale::BjdTdb, true, 2450000.0, ValueKind::Magnitude,
     "BJD_TDB", "mag", 9000.41860, 11.4219},
    {"aij-measurements.tbl", PhotometryFormat::AstroImageJ, TimeScale::JdUtc, true, 0.0, ValueKind::Flux, "JD_UTC",
     "rel_flux_T1", 2459000.413700, 0.815133},
    {"aij-bjd-only.tbl", PhotometryFormat::AstroImageJ, TimeScale::BjdTdb, true, 0.0, ValueKind::Flux, "BJD_TDB",
     "rel_flux_T1", 2459000.418600, 0.815133},
    {"munipack-jd.txt", PhotometryFormat::Munipack, TimeScale::JdUtc, true, 0.0, ValueKind::Magnitude, "JD", "V-C",
     2459000.413700, -0.57807},
    {"munipack-hjd.txt", PhotometryFormat::Munipack, TimeScale::HjdUtc, true, 0.0, ValueKind::Magnitude, "HJD", "V-C",
     2459000.417800, -0.57807},
    {"aavso-extended.txt", PhotometryFormat::AavsoExtended, TimeScale::HjdUtc, true, 0.0, ValueKind::Magnitude, "HJD",
     "MAG", 2459000.41780, 6.722},
};

TEST(PhotometryReader, RecognisesEachFormatFromItsContent) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.file);
        const PhotometryReading reading = ReadPhotometryFile(kData / c.file);
        ASSERT_TRUE(reading.photometry) << reading.refusal;
        const Photometry& p = *reading.photometry;
        EXPECT_EQ(p.format, c.format);
        EXPECT_EQ(p.scale, c.scale);
        EXPECT_EQ(p.scaleStated, c.scaleStated);
        EXPECT_EQ(p.reduction, c.reduction);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.timeColumn, c.timeColumn);
        EXPECT_EQ(p.valueColumn, c.valueColumn);
        ASSERT_EQ(p.curve.size(), 15u);
        EXPECT_NEAR(p.curve.t.front(), c.firstTime, 1e-9);
        EXPECT_NEAR(p.curve.v.front(), c.firstValue, 1e-9);
        EXPECT_NEAR(p.curve.t.back() - p.curve.t.front(), 14 * 0.0025, 1e-8);
    }
}

TEST(PhotometryReader, ContentDecidesNotTheName) {
    // An AAVSO file named like a table of AstroImageJ.
    std::ifstream in(kData / "aavso-extended.txt", std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    const PhotometryReading reading = ParsePhotometry(bytes, "Messung.tbl");
    ASSERT_TRUE(reading.photometry) << reading.refusal;
    EXPECT_EQ(reading.photometry->format, PhotometryFormat::AavsoExtended);
}

TEST(PhotometryReader, SortsByTimeAndKeepsTheLines) {
    const PhotometryReading reading =
        ParsePhotometry("JD mag\n2459000.3 10.0\n2459000.1 10.2\n2459000.2 10.1\n2459000.4 10.3\n"
                        "# Pause\n2459000.6 10.5\n2459000.5 10.4\n2459000.7 10.6\n",
                        "a.txt");
    ASSERT_TRUE(reading.photometry) << reading.refusal;
    const Photometry& p = *reading.photometry;
    EXPECT_EQ(p.curve.t, (std::vector<double>{2459000.1, 2459000.2, 2459000.3, 2459000.4, 2459000.5, 2459000.6, 2459000.7}));
    EXPECT_EQ(p.curve.v, (std::vector<double>{10.2, 10.1, 10.0, 10.3, 10.4, 10.5, 10.6}));
    EXPECT_EQ(p.lines, (std::vector<int>{3, 4, 2, 5, 8, 7, 9}));
}

struct RefusalCase {
    const char* name;
    std::string bytes;
    const char* message;
};

std::string Points(int n, const char* header = "JD mag\n") {
    std::string text = header;
    for (int i = 0; i < n; ++i) text += "24590" + std::to_string(10 + i) + ".5 10." + std::to_string(i) + "\n";
    return text;
}

TEST(PhotometryReader, RefusesBadInputNamingFileAndLine) {
    const RefusalCase cases[] = {
        {"empty", "", "„x.txt“, Zeile 1: die Datei ist leer."},
        {"only comments", "# nichts\n\n", "„x.txt“, Zeile 2: die Datei enthält keine Messpunkte."},
        {"one column", "2459000.5\n2459000.6\n",
         "„x.txt“, Zeile 1: Format nicht erkannt: erwartet werden mindestens zwei Spalten aus Zahlen, eine "
         "AstroImageJ-Tabelle, eine C-Munipack-Ausgabe oder das AAVSO-Extended-Format."},
        {"not a number", Points(3) + "2459020.5 zehn\n", "„x.txt“, Zeile 5: „zehn“ ist keine Zahl."},
        {"infinite", Points(3) + "2459020.5 inf\n", "„x.txt“, Zeile 5: „inf“ ist keine Zahl."},
        {"time not a number", Points(3) + "gestern 10.1\n", "„x.txt“, Zeile 5: „gestern“ ist keine Zahl."},
        {"short line", Points(3) + "2459020.5\n", "„x.txt“, Zeile 5: nur 1 Spalte(n), gebraucht werden 2."},
        {"six points", Points(6),
         "„x.txt“, Zeile 7: Dateiende nach 6 Messpunkt(en); mindestens 7 werden gebraucht."},
        {"time twice", Points(7) + "2459012.5 10.9\n",
         "„x.txt“, Zeile 9: die Zeit 2459012.500000 kommt auch in Zeile 4 vor; nach dem Sortieren müssen die Zeiten "
         "streng steigen."},
        {"no Julian Date", Points(7) + "150000.5 10.9\n",
         "„x.txt“, Zeile 9: die Zeit 150000.500000 ist kein Julianisches Datum (weder voll noch um 2400000 oder "
         "2450000 verkürzt)."},
        {"mixed reductions", Points(7) + "59020.5 10.9\n",
         "„x.txt“, Zeile 9: die Zeit 59020.500000 passt nicht zu den übrigen Zeiten der Datei (anders verkürzt)."},
        {"value too large", Points(7) + "2459020.5 1e12\n", "„x.txt“, Zeile 9: der Wert „1e12“ ist zu groß."},
        {"names only", "JD err\n", "„x.txt“, Zeile 1: keine Wertspalte neben der Zeitspalte „JD“."},
        {"AstroImageJ without flux", "\tLabel\tJD_UTC\tSource-Sky_T1\n1\ta\t2459000.5\t1234.5\n",
         "„x.txt“, Zeile 1: AstroImageJ-Tabelle ohne Spalte rel_flux_T1."},
        {"AAVSO without date", "#TYPE=EXTENDED\n#DELIM=,\nRZ CAS,2459000.5,10.1,0.01,V\n",
         "„x.txt“, Zeile 1: im AAVSO-Extended-Format fehlt die Zeile #DATE=JD oder #DATE=HJD."},
        {"AAVSO with Excel dates", "#TYPE=EXTENDED\n#DATE=EXCEL\n",
         "„x.txt“, Zeile 2: die Zeitangabe „EXCEL“ wird nicht unterstützt (JD, HJD oder BJD)."},
        {"AAVSO fainter-than", "#TYPE=EXTENDED\n#DATE=JD\nRZ CAS,2459000.5,<13.1,na,V\n",
         "„x.txt“, Zeile 3: „<13.1“ ist keine Zahl."},
        {"bytes beyond ASCII quoted", Points(3) + "2459020.5 \xff\xfe\n", "„x.txt“, Zeile 5: „??“ ist keine Zahl."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PhotometryReading reading = ParsePhotometry(c.bytes, "x.txt");
        EXPECT_FALSE(reading.photometry);
        EXPECT_EQ(reading.refusal, c.message);
    }
}

TEST(PhotometryReader, BadFixturesAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"bad-unknown-format.txt",
         "„bad-unknown-format.txt“, Zeile 1: Format nicht erkannt: erwartet werden mindestens zwei Spalten aus Zahlen, "
         "eine AstroImageJ-Tabelle, eine C-Munipack-Ausgabe oder das AAVSO-Extended-Format."},
        {"bad-not-a-number.txt", "„bad-not-a-number.txt“, Zeile 5: „n/a“ ist keine Zahl."},
        {"bad-six-points.txt",
         "„bad-six-points.txt“, Zeile 7: Dateiende nach 6 Messpunkt(en); mindestens 7 werden gebraucht."},
        {"bad-time-twice.txt",
         "„bad-time-twice.txt“, Zeile 11: die Zeit 2459000.418700 kommt auch in Zeile 4 vor; nach dem Sortieren "
         "müssen die Zeiten streng steigen."},
        {"bad-not-a-julian-date.txt",
         "„bad-not-a-julian-date.txt“, Zeile 11: die Zeit 150000.500000 ist kein Julianisches Datum (weder voll noch "
         "um 2400000 oder 2450000 verkürzt)."},
        {"bad-aavso-without-date.txt",
         "„bad-aavso-without-date.txt“, Zeile 1: im AAVSO-Extended-Format fehlt die Zeile #DATE=JD oder #DATE=HJD."},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        const PhotometryReading reading = ReadPhotometryFile(kData / file);
        EXPECT_FALSE(reading.photometry);
        EXPECT_EQ(reading.refusal, message);
    }
}

TEST(PhotometryReader, RefusesFilesOverTenMegabytesUnread) {
    const varitim::testing::TempDir dir;
    const std::filesystem::path big = dir.path() / "riesig.txt";
    {
        std::ofstream out(big, std::ios::binary);
        out << Points(10);
    }
    std::filesystem::resize_file(big, kMaxPhotometryBytes + 1);
    EXPECT_EQ(ReadPhotometryFile(big).refusal,
              "„riesig.txt“: die Datei ist größer als 10 MB; so viele Messpunkte nimmt das Programm nicht.");
    std::filesystem::resize_file(big, kMaxPhotometryBytes);  // exactly 10 MB: read (and refused for its zero bytes)
    EXPECT_NE(ReadPhotometryFile(big).refusal.find("Zeile"), std::string::npos);
    EXPECT_EQ(ReadPhotometryFile(dir.path() / "fehlt.txt").refusal, "„fehlt.txt“: die Datei lässt sich nicht lesen.");
}

}  // namespace
}  // namespace varitim::timing
