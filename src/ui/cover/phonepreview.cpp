/*
 * Draws a mock phone: a bar of up to four buttons above a stack of four screens (cover picture
 * with a Start label, author details, blog address, contact address). The stack indexes are the
 * TScreen values. The settings tabs push text, pictures and flags in through the setters, setText
 * and layoutButtons. One event filter turns a mouse release on a button panel, its icon or its
 * label into buttonClicked. A release on the website or blog label becomes openRequested with that
 * label's text.
 */
#include "ui/cover/phonepreview.h"

#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// The screen area in pixels; the body, the button bar and the pages are all sized from it.
constexpr QSize ScreenSize(200, 300);
// Dynamic property that holds the TScreen a clickable button part opens; the event filter treats
// any watched object that has it as a button.
const char *const ScreenProperty = "previewScreen";

QLabel *NamedLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}
} // namespace

TPhonePreview::TPhonePreview(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlPreview"));
    // The phone: a dark body around a light screen.
    setStyleSheet(QStringLiteral("#pnlPreview { background: #2b2b2b; border-radius: 18px; }"
                                 "#pnlScreen { background: white; }"
                                 "#pnlButtons { background: #3c6eb4; }"
                                 "#pnlButtons QLabel { color: white; }"));
    // The body is 24 pixels wider and 110 taller than the screen, which leaves room for the
    // 12-pixel side margins and the 50 and 60 pixel top and bottom margins set below.
    setFixedSize(ScreenSize.width() + 24, ScreenSize.height() + 110);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("pnlButtons"));
    buttons->setFixedSize(ScreenSize.width(), 44);
    pnlCoverButton = makeButton("pnlCoverButton", "lblCoverShow", tr("Home"), Background);
    pnlAuthorButton = makeButton("pnlAuthorButton", "lblAuthorShow", tr("Author"), Author);
    pnlBlogButton = makeButton("pnlBlogButton", "lblBlogShow", tr("Blog"), Blog);
    pnlContactButton = makeButton("pnlContactButton", "lblContactShow", tr("Contact"), Contact);
    for (QWidget *button : {pnlCoverButton, pnlAuthorButton, pnlBlogButton, pnlContactButton})
        button->setParent(buttons);
    // The labels are found again by name so that setText can relabel them.
    lblCoverShow = pnlCoverButton->findChild<QLabel *>(QStringLiteral("lblCoverShow"));
    lblAuthorShow = pnlAuthorButton->findChild<QLabel *>(QStringLiteral("lblAuthorShow"));
    lblBlogShow = pnlBlogButton->findChild<QLabel *>(QStringLiteral("lblBlogShow"));
    lblContactShow = pnlContactButton->findChild<QLabel *>(QStringLiteral("lblContactShow"));

    nbPagePreview = new QStackedWidget(this);
    nbPagePreview->setObjectName(QStringLiteral("nbPagePreview"));
    // The pages fill the screen below the 44-pixel button bar: 300 - 44 = 256 pixels high.
    nbPagePreview->setFixedSize(ScreenSize.width(), ScreenSize.height() - 44);

    // 0: the cover picture with the Start button on it.
    auto *background = new QWidget(nbPagePreview);
    ieBackground = NamedLabel("ieBackground", QString(), background);
    ieBackground->setAlignment(Qt::AlignCenter);
    // Placed by geometry rather than by a layout, so that the Start label can sit on top of the
    // picture.
    ieBackground->setGeometry(0, 0, nbPagePreview->width(), nbPagePreview->height());
    lblStart = NamedLabel("lblStart", tr("Start"), background);
    lblStart->setAlignment(Qt::AlignCenter);
    lblStart->setStyleSheet(QStringLiteral("background: rgba(0,0,0,150); color: white; border-radius: 6px;"));
    // An 80 by 28 label centred across the width and 48 pixels above the bottom: on the 200 by 256
    // page it sits at x = 60, y = 208.
    lblStart->setGeometry(nbPagePreview->width() / 2 - 40, nbPagePreview->height() - 48, 80, 28);

    // 1: the author screen.
    auto *author = new QWidget(nbPagePreview);
    auto *authorLayout = new QVBoxLayout(author);
    authorLayout->setContentsMargins(6, 6, 6, 6);
    authorLayout->setSpacing(2);
    // makeTitle parents the title to the preview; adding it to authorLayout below moves it onto
    // the author page.
    lblAuthorPreviewTitle = qobject_cast<QLabel *>(makeTitle("lblAuthorPreviewTitle", tr("Author")));
    lblAuthorPreviewValue = NamedLabel("lblAuthorPreviewValue", QString(), author);
    lblWebsitePreviewTitle = qobject_cast<QLabel *>(makeTitle("lblWebsitePreviewTitle", tr("Website")));
    lblWebsitePreviewValue = NamedLabel("lblWebsitePreviewValue", QString(), author);
    lblWebsitePreviewValue->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    lblWebsitePreviewValue->setCursor(Qt::PointingHandCursor);
    // The event filter sends this label's text as openRequested when it is clicked.
    lblWebsitePreviewValue->installEventFilter(this);
    lblDescPreviewTitle = qobject_cast<QLabel *>(makeTitle("lblDescPreviewTitle", tr("Description")));
    mmoDescPreviewValue = new QPlainTextEdit(author);
    mmoDescPreviewValue->setObjectName(QStringLiteral("mmoDescPreviewValue"));
    mmoDescPreviewValue->setReadOnly(true);
    mmoDescPreviewValue->setFrameShape(QFrame::NoFrame);
    for (QWidget *widget :
         std::initializer_list<QWidget *>{lblAuthorPreviewTitle, lblAuthorPreviewValue, lblWebsitePreviewTitle,
                                          lblWebsitePreviewValue, lblDescPreviewTitle, mmoDescPreviewValue})
        authorLayout->addWidget(widget);
    authorLayout->addWidget(new QLabel(tr("Custom properties  following..."), author));

    // 2: the blog, shown as its address with a way to open it.
    auto *blog = new QWidget(nbPagePreview);
    auto *blogLayout = new QVBoxLayout(blog);
    wbBlog = NamedLabel("wbBlog", QString(), blog);
    wbBlog->setWordWrap(true);
    wbBlog->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    wbBlog->setCursor(Qt::PointingHandCursor);
    wbBlog->installEventFilter(this);
    blogLayout->addWidget(wbBlog);
    blogLayout->addStretch();

    // 3: the contact screen.
    auto *contact = new QWidget(nbPagePreview);
    auto *contactLayout = new QVBoxLayout(contact);
    auto *mail = new QLabel(contact);
    mail->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));
    mail->setAlignment(Qt::AlignCenter);
    lblContactEmailShow = NamedLabel("lblContactEmailShow", QString(), contact);
    lblContactEmailShow->setAlignment(Qt::AlignCenter);
    contactLayout->addStretch();
    contactLayout->addWidget(mail);
    contactLayout->addWidget(lblContactEmailShow);
    contactLayout->addStretch();

    // Pages are added in TScreen order, so showScreen can use a screen as a stack index.
    for (QWidget *page : {background, author, blog, contact})
        nbPagePreview->addWidget(page);

    auto *screen = new QWidget(this);
    screen->setObjectName(QStringLiteral("pnlScreen"));
    auto *screenLayout = new QVBoxLayout(screen);
    screenLayout->setContentsMargins(0, 0, 0, 0);
    screenLayout->setSpacing(0);
    screenLayout->addWidget(buttons);
    screenLayout->addWidget(nbPagePreview);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 50, 12, 60);
    layout->addWidget(screen);
    // Only the Home and Author buttons show until the settings call layoutButtons.
    layoutButtons(true, false, false);
}

QWidget *TPhonePreview::makeButton(const char *name, const char *labelName, const QString &text, TScreen screen)
{
    auto *button = new QWidget(this);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(ButtonWidth, 44);
    button->setProperty(ScreenProperty, int(screen));
    auto *icon = new QLabel(button);
    // Indexed by screen: one icon for each TScreen value, in page order.
    static const QStyle::StandardPixmap icons[] = {QStyle::SP_DirHomeIcon, QStyle::SP_FileDialogInfoView,
                                                   QStyle::SP_FileDialogContentsView, QStyle::SP_DialogHelpButton};
    icon->setPixmap(style()->standardIcon(icons[screen]).pixmap(20, 20));
    icon->setAlignment(Qt::AlignCenter);
    icon->setGeometry(0, 2, ButtonWidth, 22);
    auto *label = NamedLabel(labelName, text, button);
    QFont small = label->font();
    // The label uses 70 percent of the inherited point size, so 9 points become 6.3.
    small.setPointSizeF(small.pointSizeF() * 0.7);
    label->setFont(small);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(0, 24, ButtonWidth, 18);
    // The panel, its icon and its label all answer a click.
    for (QWidget *part : {button, static_cast<QWidget *>(icon), static_cast<QWidget *>(label)}) {
        part->setProperty(ScreenProperty, int(screen));
        part->installEventFilter(this);
        part->setCursor(Qt::PointingHandCursor);
    }
    return button;
}

QWidget *TPhonePreview::makeTitle(const char *name, const QString &text)
{
    auto *title = NamedLabel(name, text, this);
    title->setStyleSheet(QStringLiteral("background: #3c6eb4; color: white; padding: 2px;"));
    return title;
}

bool TPhonePreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // The link labels are checked before the button parts; a release anywhere on a button's
        // panel, icon or label reports that button's screen.
        if (watched == lblWebsitePreviewValue)
            emit openRequested(lblWebsitePreviewValue->text());
        else if (watched == wbBlog)
            emit openRequested(wbBlog->text());
        else if (watched->property(ScreenProperty).isValid())
            emit buttonClicked(TScreen(watched->property(ScreenProperty).toInt()));
    }
    // Events are passed on rather than consumed, so the labels still receive their clicks.
    return QFrame::eventFilter(watched, event);
}

void TPhonePreview::showScreen(TScreen screen)
{
    nbPagePreview->setCurrentIndex(int(screen));
}

TPhonePreview::TScreen TPhonePreview::screen() const
{
    return TScreen(nbPagePreview->currentIndex());
}

void TPhonePreview::layoutButtons(bool author, bool blog, bool contact)
{
    // Home always sits first, and each shown button takes the next ButtonWidth slot, so hidden
    // buttons leave no gap. With Author off and Blog and Contact on, Blog sits at ButtonWidth and
    // Contact at twice that.
    pnlCoverButton->move(0, 0);
    int left = ButtonWidth;
    const auto place = [&left](QWidget *button, bool shown) {
        button->setVisible(shown);
        if (shown) {
            button->move(left, 0);
            left += ButtonWidth;
        }
    };
    place(pnlAuthorButton, author);
    place(pnlBlogButton, blog);
    place(pnlContactButton, contact);
}

void TPhonePreview::setCover(const QString &path)
{
    QImage picture;
    // An empty path, a path that is not a file, or a picture that cannot be read all clear the
    // background.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        QImageReader reader(path);
        // Applies the orientation stored in the file, such as an EXIF rotation.
        reader.setAutoTransform(true);
        picture = reader.read();
    }
    if (picture.isNull()) {
        ieBackground->clear();
        return;
    }
    // Scaled to the label's size with its proportions kept, so a 400 by 300 picture shows as 200
    // by 150 on the 200 by 256 page.
    ieBackground->setPixmap(
        QPixmap::fromImage(picture.scaled(ieBackground->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TPhonePreview::setAuthor(const QString &text)
{
    lblAuthorPreviewValue->setText(text);
}

void TPhonePreview::setWebsite(const QString &text)
{
    lblWebsitePreviewValue->setText(text);
}

void TPhonePreview::setDescription(const QString &text)
{
    mmoDescPreviewValue->setPlainText(text);
}

void TPhonePreview::setBlogUrl(const QString &url)
{
    wbBlog->setText(url);
}

void TPhonePreview::setContactEmail(const QString &text)
{
    lblContactEmailShow->setText(text);
}

void TPhonePreview::setText(TPreviewText label, const QString &text)
{
    switch (label) {
    case TPreviewText::Start:
        lblStart->setText(text);
        break;
    case TPreviewText::Home:
        lblCoverShow->setText(text);
        break;
    case TPreviewText::Author:
        lblAuthorShow->setText(text);
        // The Author text names both the button and the author screen's title.
        lblAuthorPreviewTitle->setText(text);
        break;
    case TPreviewText::Blog:
        lblBlogShow->setText(text);
        break;
    case TPreviewText::Contact:
        lblContactShow->setText(text);
        break;
    case TPreviewText::Website:
        lblWebsitePreviewTitle->setText(text);
        break;
    case TPreviewText::Description:
        lblDescPreviewTitle->setText(text);
        break;
    case TPreviewText::None:
        break;
    }
}
