#pragma once

#include <array>
#include <filesystem>
#include <string>

// The report in memory and the form that edits one of its lines.

namespace varitim {

inline constexpr int kLineBuffers = 200;   // buffers 0..199; buffer 0 is never used
inline constexpr int kMaxLine = 199;       // highest line number the table holds
inline constexpr int kFirstDataLine = 4;   // lines 1..3 are the header
inline constexpr std::size_t kMaxLineBytes = 999;
// The most bytes one read of a report file takes into a table line (its line
// feed included); a longer file line is read as several pieces.
inline constexpr std::size_t kLinePieceBytes = 899;
inline constexpr int kColumns = 16;
// The columns of a data line by number.
inline constexpr std::size_t kColumnStb = 0, kColumnStarName = 1, kColumnPhase = 2, kColumnJdGeo = 3,
                             kColumnJdHel = 4, kColumnError = 5, kColumnMag = 8, kColumnPhot = 9,
                             kColumnCamera = 10, kColumnFilter = 11, kColumnCount = 12, kColumnOb = 13,
                             kColumnRemark = 15;

// The three header lines of every report this editor makes, each with its line feed.
inline constexpr std::array<std::string_view, 3> kHeaderLines = {
    "#TYPE= KSOVaritim\n",
    "#DELIM=|\n",
    "#STB|Sternname|Phase|JDgeo|JDhel|Fehler|U,Sec,...\n",
};

// The report document: line n of the report file is m_lines[n]. The report is
// lines 1..m_lastLine; buffers beyond it may still hold older text.
struct ReportDocument {
    std::array<std::string, kLineBuffers> m_lines;  // 8-bit text, at most 999 bytes each
    int m_maxLine = 0;
    std::filesystem::path m_targetFile;  // empty: no report file chosen yet
    char m_delimiter = '\0';
    int m_currentLine = 0;
    int m_lastLine = 0;
};

// The form: one field per column of a data line plus what the window shows besides.
struct ReportForm {
    std::u16string m_stb;        // column 0
    std::u16string m_starName;   // 1
    std::u16string m_phase;      // 2
    std::u16string m_jdGeo;      // 3
    std::u16string m_jdHel;      // 4
    std::u16string m_error;      // 5
    std::u16string m_u;          // 6
    std::u16string m_sec;        // 7
    std::u16string m_mag;        // 8
    std::u16string m_phot;       // 9
    std::u16string m_camera;     // 10
    std::u16string m_filter;     // 11
    std::u16string m_count;      // 12
    std::u16string m_ob;         // 13
    std::u16string m_ob2;        // 14
    std::u16string m_remark;     // 15

    int m_shownLine = 0;
    int m_shownLastLine = 0;
    int m_raHours = 0;
    int m_raMinutes = 0;
    float m_deDegrees = 0.0f;
    float m_deMinutes = 0.0f;
    std::u16string m_preview;
    std::u16string m_pathShown;

    // The sixteen column fields in column order.
    static constexpr std::array<std::u16string ReportForm::*, kColumns> kColumnFields = {
        &ReportForm::m_stb,    &ReportForm::m_starName, &ReportForm::m_phase,  &ReportForm::m_jdGeo,
        &ReportForm::m_jdHel,  &ReportForm::m_error,    &ReportForm::m_u,      &ReportForm::m_sec,
        &ReportForm::m_mag,    &ReportForm::m_phot,     &ReportForm::m_camera, &ReportForm::m_filter,
        &ReportForm::m_count,  &ReportForm::m_ob,       &ReportForm::m_ob2,    &ReportForm::m_remark,
    };

    std::array<std::u16string, kColumns> Columns() const;
    void SetColumns(const std::array<std::u16string, kColumns>& fields);
};

}  // namespace varitim
