#pragma once

#include "ui/cover/interfacetexts.h"

#include <QFrame>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QWidget;

// The small phone picture of the cover tab: a row of buttons (Home, Author, Blog, Contact) over
// the screen each of them opens in the app.
class TPhonePreview : public QFrame {
    Q_OBJECT
public:
    enum TScreen { Background, Author, Blog, Contact };
    static constexpr int ButtonWidth = 40;

    explicit TPhonePreview(QWidget *parent = nullptr);

    void showScreen(TScreen screen);
    TScreen screen() const;
    // Home is always shown; the others follow the show flags, placed without gaps.
    void layoutButtons(bool author, bool blog, bool contact);

    // A missing file clears the picture.
    void setCover(const QString &path);
    void setAuthor(const QString &text);
    void setWebsite(const QString &text);
    void setDescription(const QString &text);
    void setBlogUrl(const QString &url);
    void setContactEmail(const QString &text);
    void setText(TPreviewText label, const QString &text);

signals:
    void buttonClicked(TScreen screen);
    // The website or blog address was clicked.
    void openRequested(const QString &address);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeButton(const char *name, const char *labelName, const QString &text, TScreen screen);
    QWidget *makeTitle(const char *name, const QString &text);

    QWidget *pnlCoverButton;
    QWidget *pnlAuthorButton;
    QWidget *pnlBlogButton;
    QWidget *pnlContactButton;
    QStackedWidget *nbPagePreview;
    QLabel *ieBackground;
    QLabel *lblStart;
    QLabel *lblCoverShow;
    QLabel *lblAuthorShow;
    QLabel *lblBlogShow;
    QLabel *lblContactShow;
    QLabel *lblAuthorPreviewTitle;
    QLabel *lblWebsitePreviewTitle;
    QLabel *lblDescPreviewTitle;
    QLabel *lblAuthorPreviewValue;
    QLabel *lblWebsitePreviewValue;
    QPlainTextEdit *mmoDescPreviewValue;
    QLabel *wbBlog;
    QLabel *lblContactEmailShow;
    QPixmap fCover;
};
