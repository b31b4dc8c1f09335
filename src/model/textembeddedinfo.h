#pragma once

#include "model/embeddedinfo.h"

#include <QByteArray>

// A text box. Colours are 32-bit values with red in bits 0-7, green 8-15, blue 16-23.
class TTextEmbeddedInfo : public TEmbeddedInfo {
public:
    static constexpr int White = 16777215;

    // The text starts as ObjectMessages::DefaultText.
    TTextEmbeddedInfo();
    void Copy(const TTextEmbeddedInfo &info);

    // The box rendered as a PNG picture of width x height pixels. Without a background
    // fill the key colour around the letters is transparent; the letters never are.
    [[nodiscard]] QByteArray drawText(int width, int height) const;

    const QString &text() const { return Ftext; }
    int fontType() const { return FfontType; } // 0 serif, 1 sans serif, 2 monospace
    bool fillBackground() const { return FfillBackground; }
    int fontSize() const { return FfontSize; } // points
    bool Italic() const { return FItalic; }
    int backgroundColor() const { return FbackgroundColor; }
    int fontColor() const { return FfontColor; }
    bool Bold() const { return FBold; }
    bool Underline() const { return FUnderline; }

    void setText(const QString &value) { Ftext = value; }
    void setFontType(int value) { FfontType = value; }
    void setFillBackground(bool value) { FfillBackground = value; }
    void setFontSize(int value) { FfontSize = value; }
    void setItalic(bool value) { FItalic = value; }
    void setBackgroundColor(int value) { FbackgroundColor = value; }
    void setFontColor(int value) { FfontColor = value; }
    void setBold(bool value) { FBold = value; }
    void setUnderline(bool value) { FUnderline = value; }

private:
    QString Ftext;
    int FfontType = 0;
    bool FfillBackground = false;
    int FfontSize = 12;
    bool FItalic = false;
    int FbackgroundColor = White;
    int FfontColor = 0;
    bool FBold = false;
    bool FUnderline = false;
};
