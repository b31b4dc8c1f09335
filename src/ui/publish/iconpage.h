#pragma once

#include "ui/publish/publishpage.h"

class QRadioButton;
class TIconChooser;
class TWindowDialogs;

// Page 0: the application icon, the picture shown while the app loads and the thumbnail choice.
class TSetIconPage : public TPublishPage {
    Q_OBJECT
public:
    TSetIconPage(TWindowDialogs &dialogs, QWidget *parent = nullptr);

    QString hint() const override;
    bool canGoNext() const override;

    // Empty paths show the default icons. createThumbnail: 0 create, 1 use the thumbnail icon, 2 none.
    void load(const QString &loadingIcon, const QString &applicationIcon, const QString &thumbnailIcon,
              int createThumbnail);
    QString loadingIcon() const;
    QString applicationIcon() const;
    QString thumbnailIcon() const;
    int createThumbnail() const;

private:
    void thumbnailChoiceChanged();

    TIconChooser *fApplication;
    TIconChooser *fLoading;
    TIconChooser *fThumbnail;
    QRadioButton *rbCreateThumb;
    QRadioButton *rbDoNotCreateThumb;
    QRadioButton *rbDoNotShowThumb;
};
