#pragma once

#include "ui/panels/propertypanel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TTextEmbeddedInfo;
class TTransparencyField;

// "TextProperty": the text, its font, size, colours, styles and background.
class TTextPanel : public TPropertyPanel {
    Q_OBJECT
public:
    explicit TTextPanel(TEditorContext &context, QWidget *parent = nullptr);

    // Shows text in the memo without storing it (after the text dialog stored it).
    void showText(const QString &text);

protected:
    void fillFrom(const TEmbeddedInfo &info) override;

private:
    const TTextEmbeddedInfo *text() const;
    void enableBackground(bool on);
    void chooseColor(bool background);
    static void showColor(QToolButton *square, int color);

    QPlainTextEdit *mmoText;
    QComboBox *cbbFontName;
    QToolButton *shpFontColor;
    QComboBox *cbbFontSize;
    QCheckBox *chkBold;
    QCheckBox *chkItalic;
    QCheckBox *chkUnderline;
    QCheckBox *chkFillBackground;
    QLabel *lblBkColor;
    QToolButton *shpBkColor;
    TTransparencyField *fTransparency;
};
