#pragma once

// The one table of the window's controls. Each row names a control once: its
// name in the code, the number it has always had, the widget that shows it in
// the window's form file, and what it is:
//
//   WINDOW(name, number, widget, tooltip)        a button the window handles itself
//   COMMAND(name, number, widget, tooltip, handler)
//                                                a button that runs a handler
//                                                of CReportEditorDlg
//   FIELD(name, number, widget, tooltip, kind, binding)
//                                                a control of the form, bound to a
//                                                member with its check; fields
//                                                stand in the order in which the
//                                                data exchange visits them
//
// The enum of control names, the list of buttons, the exchange order, the
// members and checks of the data exchange, the command dispatch and the
// window's bindings are all generated from it. Adding a control is one row
// here, its widget in the form file and its handler.
//
// A binding is Text(member[, most characters]), Integer(member[, min, max]) or
// Number(member, min, max) over the members of ReportForm; a handler is a
// member function of CReportEditorDlg. Whoever expands the table supplies what
// the kinds and bindings mean; a header that only needs the names ignores them.
#define VARITIM_CONTROL_TABLE(WINDOW, COMMAND, FIELD)                                                            \
    WINDOW(Ok, 1, "btnOk", u"Fragt, ob gespeichert werden soll, und beendet das Programm")                  \
    WINDOW(Cancel, 2, "btnCancel", u"Beendet das Programm ohne zu speichern")                                  \
    /* The form, in exchange order. */                                                                          \
    FIELD(StarName, 1005, "editStarName", u"Name des Sterns, z. B. AR", Edit, Text(&ReportForm::m_starName))   \
    FIELD(Stb, 1004, "editStb", u"Sternbild, drei Buchstaben, z. B. Her", Edit, Text(&ReportForm::m_stb, 3))   \
    FIELD(Phase, 1008, "editPhase", u"min oder max", Edit, Text(&ReportForm::m_phase))                         \
    FIELD(JdGeo, 1006, "editJdGeo", u"Geozentrisches Julianisches Datum des Extremums", Edit,                  \
          Text(&ReportForm::m_jdGeo))                                                                           \
    FIELD(JdHel, 1009, "editJdHel", u"Heliozentrisches Julianisches Datum des Extremums", Edit,                \
          Text(&ReportForm::m_jdHel))                                                                           \
    FIELD(Error, 1010, "editError", u"Fehler des Zeitpunkts in Tagen", Edit, Text(&ReportForm::m_error))       \
    FIELD(ShownLine, 1016, "editShownLine", u"Nummer der bearbeiteten Zeile", Edit,                            \
          Integer(&ReportForm::m_shownLine))                                                                    \
    FIELD(ShownLastLine, 1019, "editShownLastLine", u"Anzahl der Zeilen des Berichts", Edit,                   \
          Integer(&ReportForm::m_shownLastLine))                                                                \
    FIELD(U, 1020, "editU", u"Spalte U", Edit, Text(&ReportForm::m_u))                                         \
    FIELD(Sec, 1021, "editSec", u"Spalte Sec", Edit, Text(&ReportForm::m_sec))                                 \
    FIELD(Mag, 1022, "editMag", u"Helligkeit in Größenklassen", Edit, Text(&ReportForm::m_mag))                \
    FIELD(Phot, 1023, "editPhot", u"Art der Photometrie", Edit, Text(&ReportForm::m_phot))                     \
    FIELD(Camera, 1024, "editCamera", u"Verwendete Kamera", Edit, Text(&ReportForm::m_camera))                 \
    FIELD(Filter, 1025, "editFilter", u"Verwendetes Filter", Edit, Text(&ReportForm::m_filter))                \
    FIELD(Count, 1026, "editCount", u"Anzahl der Messpunkte", Edit, Text(&ReportForm::m_count))                \
    FIELD(Ob, 1027, "editOb", u"Kürzel des Beobachters", Edit, Text(&ReportForm::m_ob))                        \
    FIELD(Ob2, 1028, "editOb2", u"Kürzel eines zweiten Beobachters", Edit, Text(&ReportForm::m_ob2))           \
    FIELD(Remark, 1029, "editRemark", u"Bemerkung; darf mit einer Anweisung wie #TYP beginnen", Text,         \
          Text(&ReportForm::m_remark))                                                                          \
    FIELD(DeDegrees, 1036, "editDeDegrees", u"Deklination des Sterns, Grad (J2000)", Edit,                     \
          Number(&ReportForm::m_deDegrees, -90.0f, 90.0f))                                                      \
    FIELD(RaHours, 1034, "editRaHours", u"Rektaszension des Sterns, Stunden (J2000)", Edit,                    \
          Integer(&ReportForm::m_raHours, -24, 24))                                                             \
    FIELD(RaMinutes, 1035, "editRaMinutes", u"Rektaszension des Sterns, Minuten", Edit,                        \
          Integer(&ReportForm::m_raMinutes, 0, 60))                                                             \
    FIELD(DeMinutes, 1037, "editDeMinutes", u"Deklination des Sterns, Bogenminuten", Edit,                     \
          Number(&ReportForm::m_deMinutes, 0.0f, 60.0f))                                                        \
    FIELD(Preview, 1049, "editPreview", u"Der ganze Bericht; die bearbeitete Zeile ist markiert", Text,        \
          Shown(&ReportForm::m_preview))                                                                        \
    FIELD(PathShown, 1056, "editPathShown", u"Die Berichtsdatei, in die gespeichert wird", Edit,               \
          Text(&ReportForm::m_pathShown))                                                                       \
    /* The command buttons. */                                                                                  \
    COMMAND(ReadFile, 1011, "btnReadFile", u"Einen Bericht aus einer Datei lesen", &CReportEditorDlg::OnReadFile) \
    COMMAND(SaveChanges, 1012, "btnSaveChanges", u"Die Zeile prüfen und den ganzen Bericht speichern",         \
            &CReportEditorDlg::OnSaveChanges)                                                                   \
    COMMAND(NextLine, 1013, "btnNextLine", u"Zeile übernehmen und zur nächsten Zeile gehen",                   \
            &CReportEditorDlg::OnNextLine)                                                                      \
    COMMAND(NewFile, 1014, "btnNewFile", u"Eine neue Berichtsdatei mit den drei Kopfzeilen anlegen",           \
            &CReportEditorDlg::OnNewFile)                                                                       \
    COMMAND(PreviousLine, 1017, "btnPreviousLine", u"Zeile übernehmen und zur vorherigen Zeile gehen",         \
            &CReportEditorDlg::OnPreviousLine)                                                                  \
    COMMAND(NewLineCopy, 1018, "btnNewLineCopy", u"Eine Kopie dieser Zeile darunter einfügen",                 \
            &CReportEditorDlg::OnNewLineCopy)                                                                   \
    COMMAND(FromLightCurveName, 1030, "btnFromLightCurveName",                                                 \
            u"Sternbild, Stern, JD hel und Kürzel aus dem Namen einer Lichtkurven-Datei übernehmen",           \
            &CReportEditorDlg::OnFromLightCurveName)                                                            \
    COMMAND(Help, 1031, "btnHelp", u"Hilfe zum Programm anzeigen", &CReportEditorDlg::OnHelp)                  \
    COMMAND(OpenLightCurve, 1032, "btnOpenLightCurve", u"Eine Lichtkurve dieses Sterns im Bildbetrachter öffnen", \
            &CReportEditorDlg::OnOpenLightCurve)                                                                \
    COMMAND(ComputeJdHel, 1033, "btnComputeJdHel", u"JD hel aus JD geo und den Koordinaten berechnen",         \
            &CReportEditorDlg::OnComputeJdHel)                                                                  \
    COMMAND(MinimumFromSeries, 1058, "btnMinimumFromSeries",                                                    \
            u"Zeitpunkt des Minimums aus einer Messreihe bestimmen", &CReportEditorDlg::OnMinimumFromSeries)     \
    COMMAND(FromAllLightCurves, 1038, "btnFromAllLightCurves",                                                  \
            u"Für jede Lichtkurven-Datei eines Ordners eine Zeile anlegen", &CReportEditorDlg::OnFromAllLightCurves) \
    COMMAND(FillError, 1039, "btnFillError", u"Fehler dieser Zeile in alle folgenden Zeilen übernehmen",        \
            &CReportEditorDlg::OnFillError)                                                                     \
    COMMAND(FillCamera, 1040, "btnFillCamera", u"Kamera dieser Zeile in alle folgenden Zeilen übernehmen",      \
            &CReportEditorDlg::OnFillCamera)                                                                    \
    COMMAND(FillPhot, 1041, "btnFillPhot", u"Photometrie dieser Zeile in alle folgenden Zeilen übernehmen",     \
            &CReportEditorDlg::OnFillPhot)                                                                      \
    COMMAND(FillFilter, 1042, "btnFillFilter", u"Filter dieser Zeile in alle folgenden Zeilen übernehmen",      \
            &CReportEditorDlg::OnFillFilter)                                                                    \
    COMMAND(DirectiveRedu, 1043, "btnDirectiveRedu", u"„#REDU “ vor die Bemerkung setzen",                   \
            &CReportEditorDlg::OnDirectiveRedu)                                                                 \
    COMMAND(DirectivePer, 1044, "btnDirectivePer", u"„#PER “ vor die Bemerkung setzen",                       \
            &CReportEditorDlg::OnDirectivePer)                                                                  \
    COMMAND(PhaseMax, 1045, "btnPhaseMax", u"Phase „max“ eintragen", &CReportEditorDlg::OnPhaseMax)        \
    COMMAND(PhaseMin, 1046, "btnPhaseMin", u"Phase „min“ eintragen", &CReportEditorDlg::OnPhaseMin)        \
    COMMAND(ClearLine, 1047, "btnClearLine", u"Diese Zeile aus dem Bericht entfernen",                          \
            &CReportEditorDlg::OnClearLine)                                                                     \
    COMMAND(Undo, 1057, "btnUndo", u"Den letzten Befehl zurücknehmen, der den Bericht änderte (Strg+Alt+Z)",   \
            &CReportEditorDlg::OnUndo)                                                                          \
    COMMAND(DirectiveTyp, 1048, "btnDirectiveTyp", u"„#TYP “ vor die Bemerkung setzen",                       \
            &CReportEditorDlg::OnDirectiveTyp)                                                                  \
    COMMAND(RefreshPreview, 1050, "btnRefreshPreview", u"Die Vorschau des Berichts neu aufbauen",              \
            &CReportEditorDlg::OnRefreshPreview)                                                                \
    COMMAND(FillObserver, 1051, "btnFillObserver", u"Kürzel dieser Zeile in alle folgenden Zeilen übernehmen",  \
            &CReportEditorDlg::OnFillObserver)                                                                  \
    COMMAND(FirstDataLine, 1052, "btnFirstDataLine", u"Zeile übernehmen und zur ersten Datenzeile (Zeile 4) gehen", \
            &CReportEditorDlg::OnFirstDataLine)                                                                 \
    COMMAND(DirectiveEpo, 1054, "btnDirectiveEpo", u"„#EPO “ vor die Bemerkung setzen",                       \
            &CReportEditorDlg::OnDirectiveEpo)
