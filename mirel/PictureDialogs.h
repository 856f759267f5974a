// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window's open and save picture dialogs with their filters and a preview
// of the selected picture. Each starts
// from a file name and gives the chosen full path when the user accepts.
// Shown through platform::runDialog, so tests can answer them. GUI thread only.

#include <QString>

#include <optional>

class QWidget;

namespace mirel {

// The dialogs' filters as Japanese source texts; translated where a dialog uses them.
inline constexpr const char* kOpenFilter = QT_TRANSLATE_NOOP(
    "mirel::PictureDialogs", "すべてのファイル (*.bmp;*.emf;*.wmf)|*.bmp;*.emf;*.wmf|ビットマップ (*.bmp)|*.bmp|"
                             "エンハンス メタファイル (*.emf)|*.emf|メタファイル (*.wmf)|*.wmf");
inline constexpr const char* kSaveFilter = QT_TRANSLATE_NOOP("mirel::PictureDialogs", "ビットマップ (*.bmp)|*.bmp");

// "description|patterns|..." pairs as Qt's name filters ("description (p1 p2)").
QStringList nameFiltersOf(const QString& pairs);

// OpenPictureDialog1: the first filter selected.
std::optional<QString> runOpenPictureDialog(QWidget* parent, const QString& fileName);

// SavePictureDialog1: proposes fileName, adds "bmp" to a typed name without an
// extension, and does not ask before overwriting.
std::optional<QString> runSavePictureDialog(QWidget* parent, const QString& fileName);

} // namespace mirel
