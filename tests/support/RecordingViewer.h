// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A help viewer that only remembers what it was asked to show; it is the
// program's viewer while it exists.

#include "platform/help/HelpSystem.h"

#include <QList>
#include <QTest>

namespace platform {
// Readable failure messages for compared requests.
inline char* toString(const HelpRequest& r)
{
    static const char* const kinds[] = {"context", "keyword", "topic"};
    const QString text = QStringLiteral("%1(%2, \"%3\", %4)")
                             .arg(QLatin1String(kinds[static_cast<int>(r.kind)]))
                             .arg(r.context)
                             .arg(r.text, r.helpFile);
    return QTest::toString(text);
}
} // namespace platform

class RecordingViewer : public platform::HelpViewer {
  public:
    RecordingViewer() { platform::setHelpViewer(this); }
    ~RecordingViewer() override { platform::setHelpViewer(nullptr); }
    RecordingViewer(const RecordingViewer&) = delete;
    RecordingViewer& operator=(const RecordingViewer&) = delete;

    void show(const platform::HelpRequest& request) override { shown.append(request); }

    QList<platform::HelpRequest> shown;
};
