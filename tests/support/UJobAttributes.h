// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A job's attributes as the print server keeps them (copies, sides, number-up...): what
// the queue really got, whatever the program believes it sent. Needs the test's link to
// libcups.
#include <QFileInfo>
#include <QString>
#include <cups/cups.h>

// The job number of a spool file d<job>-<document>.
inline int JobId(const QString &file) {
  return QFileInfo(file).fileName().mid(1).section(u'-', 0, 0).toInt();
}

// The attribute's first value as text (a keyword, a name, an integer, true or false); empty
// when the job does not carry it.
inline QString JobAttribute(int job, const char *name) {
  ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const QByteArray uri = QByteArrayLiteral("ipp://localhost/jobs/") + QByteArray::number(job);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  QString value;
  if (ipp_attribute_t *attribute = ippFindAttribute(response, name, IPP_TAG_ZERO)) {
    if (ippGetValueTag(attribute) == IPP_TAG_INTEGER)
      value = QString::number(ippGetInteger(attribute, 0));
    else if (ippGetValueTag(attribute) == IPP_TAG_BOOLEAN)
      value = ippGetBoolean(attribute, 0) ? QStringLiteral("true") : QStringLiteral("false");
    else if (const char *text = ippGetString(attribute, 0, nullptr))
      value = QString::fromUtf8(text);
  }
  ippDelete(response);
  return value;
}
