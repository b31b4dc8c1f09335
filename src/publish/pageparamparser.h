#pragma once

#include <QList>
#include <QString>

// The files the build exchanges with the PDF library, and the fraction format
// the reader app's files use.

struct TLinkRequest {
    int pageIndex = 0; // magazine page, from 0
    QString pdfFile;
    int pdfIndex = 0; // page inside the PDF, from 0
};

struct TLinkResponse {
    int pageIndex = 0;
    double left = 0, top = 0, width = 0, height = 0; // fractions of the page size
    int linkType = 0;                                // 0: page of the same PDF, value = page number from 1
    QString linkValue;
};

struct TSearchRequest {
    QString searchText;
    QString pdfFile; // empty for picture pages
    int pdfIndex = 0;
};

using TLinkRequestList = QList<TLinkRequest>;
using TLinkResponseList = QList<TLinkResponse>;
using TSearchRequestList = QList<TSearchRequest>;

// Replaces path with root "pages" holding one "page" per request, also when there are none.
void WriteLinkRequest(const TLinkRequestList &requests, const QString &path);
// The records of a response file; a missing or unreadable file, a missing attribute or a bad
// number gives an empty list.
[[nodiscard]] TLinkResponseList ReadLinkResponse(const QString &path);
// Deletes path, then writes the request unless there are no pages.
void WriteSearchRequest(const TSearchRequestList &requests, const QString &path);

// Six decimals after rounding halves to even, always fixed notation: 0.5 gives "0.500000".
[[nodiscard]] QString FormatFraction(double value);
