#pragma once
// A panel of the main window's status bar. A text too long for the panel is cut on the right,
// except for a closing part in full-width brackets (a map's summon limit, a deck's unit count),
// which stays whole while the panel has room for it.

#include <QLabel>
#include <QString>

namespace vasq::ui {

class StatusPanel : public QLabel {
public:
    explicit StatusPanel(const QString& text, QWidget* parent = nullptr);

    // The whole text, whatever part of it is shown.
    const QString& FullText() const { return fullText_; }
    void SetFullText(const QString& text);

    // What a panel of that many pixels shows of the text in the font.
    static QString FittedText(const QString& text, const QFontMetrics& metrics, int room);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fit();

    QString fullText_;
};

}  // namespace vasq::ui
