// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "render/UPrintPlan.h"
#include "render/UStackTurn.h"
#include "util/UUtilsStrings.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(TPrintCommandKind)

namespace {

// A plan in a line: the jobs separated by spaces, each job its pages as F and B, a
// two-sided job with its sides joined by a slash; a page of a later sheet carries its number;
// a pause is a bar.
QString Written(const QList<TPlanStep> &steps) {
  QStringList jobs;
  for (const TPlanStep &step : steps) {
    if (step.Pause) {
      jobs.append(u"|"_s);
      continue;
    }
    QStringList pages;
    for (const TPlanPage &page : step.Pages)
      pages.append((page.Side == TSheetSide::Front ? u"F"_s : u"B"_s) +
                   (page.Sheet == 0 ? QString() : QString::number(page.Sheet)));
    jobs.append(pages.join(step.TwoSided ? u"/"_s : QString()));
  }
  return jobs.join(u' ');
}

// A sheet of paper in a printer and on the table, as a physical model of two-sided printing
// by hand, for the pages of one stance. Directions are those of the table, whole numbers: x
// across the printer's feed, y along it (the sheet's long edge, since a sheet is fed portrait
// and every movement below keeps it lying that way), z up. A movement of the sheet is one of
// the four that put it back on its own outline, as a rotation matrix.
using TVector = std::array<int, 3>;
using TMovement = std::array<TVector, 3>;

TVector Apply(const TMovement &m, const TVector &v) {
  TVector out{};
  for (int i = 0; i < 3; ++i)
    out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return out;
}

TMovement Compose(const TMovement &second, const TMovement &first) {
  TMovement out{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k)
        out[i][j] += second[i][k] * first[k][j];
  return out;
}

TMovement Inverse(const TMovement &m) {
  TMovement out{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      out[i][j] = m[j][i];
  return out;
}

const TMovement Still{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
const TMovement HalfTurnFlat{{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};  // end to end on the table
const TMovement OverLongEdge{{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}};  // about the y axis
const TMovement OverShortEdge{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}; // about the x axis

// A printer: the movement of a sheet from the paper tray to the output tray, the side of the
// sheet it prints on (as it lies in the tray), and the way its driver turns a landscape page
// across the sheet.
struct TPrinterModel {
  QString Name;
  TMovement Path;
  int PrintedFace;   // +1: the side facing up in the tray, -1: the side facing down
  int LandscapeTurn; // +1 or -1: a landscape page's top towards +x or -x
};

// What a print left on the sheet, in the sheet's own frame: the side it is on and where the
// top of the page points.
struct TPrint {
  TVector Face;
  TVector Up;
};

// What the user does for the sentence of a way, holding the stack as the pages stand: a
// portrait page upright has the sheet's long edge up and down, a landscape page has it left and
// right. A book's page turns over the left or right edge, a calendar's over the top or bottom.
TMovement UserMovement(const TStackTurn &turn, bool landscape) {
  if (!turn.TurnOver)
    return turn.TurnAround ? HalfTurnFlat : Still;
  const bool overLeftOrRight = !turn.TurnAround;
  return overLeftOrRight == landscape ? OverShortEdge : OverLongEdge;
}

// Prints fronts, has the user put the stack back in by the way told, prints backs: the two
// answers a user gives holding the sheet against the light.
std::pair<bool, bool> PrintByHand(const TPrinterModel &printer, const TStackTurn &turn,
                                  bool landscape) {
  const TVector face{0, 0, printer.PrintedFace};
  const TVector up = landscape ? TVector{printer.LandscapeTurn, 0, 0} : TVector{0, -1, 0};
  TMovement pose = Still; // the sheet's frame to the table's
  const auto print = [&] { return TPrint{Apply(Inverse(pose), face), Apply(Inverse(pose), up)}; };
  const TPrint front = print();
  pose = Compose(printer.Path, pose);
  // Back into the tray as it then lies: the same side up, the same edge first.
  pose = Compose(UserMovement(turn, landscape), pose);
  const TPrint back = print();
  return {back.Face != front.Face, back.Up == front.Up};
}

QList<TPrinterModel> EveryPrinter() {
  QList<TPrinterModel> printers;
  const QList<std::pair<QString, TMovement>> paths{{u"stack as it was"_s, Still},
                                                   {u"end to end"_s, HalfTurnFlat},
                                                   {u"over long edge"_s, OverLongEdge},
                                                   {u"over short edge"_s, OverShortEdge}};
  for (const auto &[name, path] : paths)
    for (const int face : {1, -1})
      for (const int turn : {1, -1})
        printers.append({u"%1, prints face %2, landscape top %3"_s.arg(name).arg(face).arg(turn),
                         path, face, turn});
  return printers;
}

QString Stance(bool landscape) {
  return landscape ? u"landscape"_s : u"portrait"_s;
}

// Whether the "1" of the sheet on the right of a turn's picture is drawn as the one on the
// left mirrored left to right and turned upside down, told by which of the four changes of the
// left one's ink it matches best; the windows hold the mark alone, around each sheet's middle.
struct TMarkSeen {
  bool Mirrored = false;
  bool UpsideDown = false;
  bool Clear = false; // the best match far better than the next one
};

TMarkSeen MarkOf(const QImage &picture) {
  // Each sheet is centred in its box, a third of the picture at either end.
  const qreal side = picture.width() * 0.36;
  const QPointF left(side / 2, picture.height() / 2.0);
  const QPointF right(picture.width() - side / 2, picture.height() / 2.0);
  const auto ink = [&](QPointF p) {
    const QRgb pixel = picture.pixel(int(std::floor(p.x())), int(std::floor(p.y())));
    return qAlpha(pixel) > 0 && qGray(pixel) < 200;
  };
  const int half = 36;
  QList<std::pair<int, int>> scores; // mismatches, then mirrored * 2 + upside down
  for (const bool mirrored : {false, true})
    for (const bool upsideDown : {false, true}) {
      int mismatches = 0;
      for (int dy = -half; dy < half; ++dy)
        for (int dx = -half; dx < half; ++dx) {
          // The middle of a pixel of the right sheet, and the point of the left sheet it
          // shows when the mark is mirrored (x), upside down (both), or both (y).
          const QPointF at(std::floor(right.x()) + dx + 0.5, std::floor(right.y()) + dy + 0.5);
          const QPointF from = at - right;
          const QPointF source = left + QPointF(mirrored != upsideDown ? -from.x() : from.x(),
                                                upsideDown ? -from.y() : from.y());
          mismatches += ink(at) != ink(source);
        }
      scores.append({mismatches, int(mirrored) * 2 + int(upsideDown)});
    }
  std::sort(scores.begin(), scores.end());
  return {scores[0].second / 2 == 1, scores[0].second % 2 == 1,
          scores[0].first * 2 < scores[1].first};
}

} // namespace

class TestPrintPlan : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void plan_data() {
    QTest::addColumn<TPrintCommandKind>("command");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("twoSided");
    QTest::addColumn<bool>("hasBack");
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<bool>("byHand");
    QTest::addColumn<QString>("jobs");
    using enum TPrintCommandKind;
    QTest::newRow("all, 1 copy") << All << 1 << false << false << true << false << 1 << false
                                 << "F B";
    QTest::newRow("all, uncollated")
        << All << 3 << false << false << true << false << 1 << false << "F B F B F B";
    QTest::newRow("all, collated")
        << All << 3 << true << false << true << false << 1 << false << "F F F B B B";
    QTest::newRow("all, no back page, collated")
        << All << 2 << true << false << false << false << 1 << false << "F F";
    QTest::newRow("all, no back page, uncollated")
        << All << 3 << false << false << false << false << 1 << false << "F F F";
    QTest::newRow("all, two-sided")
        << All << 2 << false << true << true << false << 1 << false << "F/B F/B";
    QTest::newRow("all, two-sided, collated: every job a whole sheet")
        << All << 2 << true << true << true << false << 1 << false << "F/B F/B";
    QTest::newRow("all, two-sided, no back page")
        << All << 2 << false << true << false << false << 1 << false << "F F";
    QTest::newRow("all, to a file")
        << All << 2 << false << false << true << true << 1 << false << "FBFB";
    QTest::newRow("all, to a file, collated")
        << All << 2 << true << false << true << true << 1 << false << "FFBB";
    QTest::newRow("all, two-sided to a file: the sides one after the other")
        << All << 2 << false << true << true << true << 1 << false << "FBFB";
    QTest::newRow("front only, collate means nothing")
        << Front << 2 << true << false << true << false << 1 << false << "F F";
    QTest::newRow("front only, two-sided means nothing")
        << Front << 2 << false << true << true << false << 1 << false << "F F";
    QTest::newRow("back only") << Back << 3 << false << false << true << false << 1 << false
                               << "B B B";
    QTest::newRow("back only, no back page")
        << Back << 2 << false << false << false << false << 1 << false << "";
    QTest::newRow("back only, no back page, to a file")
        << Back << 2 << false << false << false << true << 1 << false << "";
    QTest::newRow("front only, to a file")
        << Front << 3 << false << false << false << true << 1 << false << "FFF";
    QTest::newRow("alignment sheet")
        << AlignmentSheet << 2 << false << false << true << false << 1 << false << "F B F B";
    QTest::newRow("alignment sheet, collated")
        << AlignmentSheet << 2 << true << false << true << false << 1 << false << "F F B B";
    QTest::newRow("alignment sheet, one job per side even two-sided")
        << AlignmentSheet << 2 << false << true << true << false << 1 << false << "F B F B";
    QTest::newRow("alignment sheet, single-sided layout")
        << AlignmentSheet << 2 << false << false << false << false << 1 << false << "F F";
    QTest::newRow("alignment sheet, to a file")
        << AlignmentSheet << 1 << false << false << true << true << 1 << false << "FB";
    // A run of sheets (a class list): per copy, per sheet; collated, all fronts of all sheets
    // and then all backs in the same order; two-sided, one job per sheet copy.
    QTest::newRow("all, 2 sheets, uncollated")
        << All << 2 << false << false << true << false << 2 << false << "F B F1 B1 F B F1 B1";
    QTest::newRow("all, 2 sheets, collated")
        << All << 2 << true << false << true << false << 2 << false << "F F1 F F1 B B1 B B1";
    QTest::newRow("all, 3 sheets, two-sided") << All << 2 << true << true << true << false << 3
                                              << false << "F/B F1/B1 F2/B2 F/B F1/B1 F2/B2";
    QTest::newRow("all, 2 sheets, no back page")
        << All << 2 << false << false << false << false << 2 << false << "F F1 F F1";
    QTest::newRow("all, 2 sheets, to a file")
        << All << 2 << true << false << true << true << 2 << false << "FF1FF1BB1BB1";
    QTest::newRow("front only, 3 sheets")
        << Front << 2 << false << false << true << false << 3 << false << "F F1 F2 F F1 F2";
    QTest::newRow("back only, 2 sheets")
        << Back << 1 << false << false << true << false << 2 << false << "B B1";
    // By hand: every front of every copy and sheet, the pause, then the backs in the same
    // order; nothing to turn without a back, and a file takes the pages without a pause.
    QTest::newRow("by hand") << All << 2 << false << false << true << false << 1 << true
                             << "F F | B B";
    QTest::newRow("by hand, collating means nothing")
        << All << 2 << true << false << true << false << 1 << true << "F F | B B";
    QTest::newRow("by hand, 2 sheets")
        << All << 2 << false << false << true << false << 2 << true << "F F1 F F1 | B B1 B B1";
    QTest::newRow("by hand, no back page")
        << All << 2 << false << false << false << false << 1 << true << "F F";
    QTest::newRow("by hand to a file: no pause")
        << All << 2 << false << false << true << true << 1 << true << "FBFB";
    QTest::newRow("two-sided wins over by hand")
        << All << 1 << false << true << true << false << 1 << true << "F/B";
    QTest::newRow("alignment sheet by hand")
        << AlignmentSheet << 2 << false << false << true << false << 1 << true << "F F | B B";
    QTest::newRow("fronts only: no pause")
        << Front << 2 << false << false << true << false << 1 << true << "F F";
    QTest::newRow("alignment sheet: one sheet whatever the run")
        << AlignmentSheet << 1 << false << false << true << false << 5 << false << "F B";
  }
  void plan() {
    QFETCH(TPrintCommandKind, command);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, twoSided);
    QFETCH(bool, hasBack);
    QFETCH(bool, toFile);
    QFETCH(int, sheets);
    QFETCH(bool, byHand);
    QFETCH(QString, jobs);
    const TPrintChoices choices{command, copies, collate, twoSided,
                                hasBack, toFile, sheets,  byHand};
    QCOMPARE(Written(PlanPrint(choices)), jobs);
  }

  // What the user saw on the printed sheet corrects the way: backs on the same side as the
  // fronts take the stack turned over the other way round, upside-down backs take it turned
  // end to end; both right keep it.
  void correctedTurn_data() {
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("around");
    QTest::addColumn<bool>("otherSide");
    QTest::addColumn<bool>("upright");
    QTest::addColumn<bool>("overAfter");
    QTest::addColumn<bool>("aroundAfter");
    QTest::newRow("right as it was") << true << false << true << true << true << false;
    QTest::newRow("backs on the front's side") << false << false << false << true << true << false;
    QTest::newRow("backs upside down") << true << false << true << false << true << true;
    QTest::newRow("both wrong") << true << true << false << false << false << false;
  }
  void correctedTurn() {
    QFETCH(bool, over);
    QFETCH(bool, around);
    QFETCH(bool, otherSide);
    QFETCH(bool, upright);
    QFETCH(bool, overAfter);
    QFETCH(bool, aroundAfter);
    QCOMPARE(CorrectedTurn(TStackTurn{over, around}, otherSide, upright),
             (TStackTurn{overAfter, aroundAfter}));
  }

  // Each printer's way survives the settings value, whatever its name; a damaged entry is
  // dropped, not guessed.
  void stackTurnsSurvive() {
    const QMap<QString, TLearnedTurn> turns{
        {u"Office"_s, {{true, false}, true, false}},
        {u"Büro 2 \"oben\"\tLaser"_s, {{false, true}, false, true}},
        {u"打印机"_s, {{true, true}, true, true}},
        {u"Without a stance"_s, {{false, true}, false, std::nullopt}}};
    QCOMPARE(DecodeStackTurns(EncodeStackTurns(turns)), turns);
    QCOMPARE(EncodeStackTurns({}), QString());
    QCOMPARE(DecodeStackTurns(u"not a value"_s), (QMap<QString, TLearnedTurn>()));
  }

  // A value kept before the stance was: each way as it was, for either stance, but not
  // confirmed, so that the next backs ask the two questions once more.
  void stackTurnsWithoutStance_data() {
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("around");
    QTest::newRow("as it came out, confirmed") << "001" << false << false;
    QTest::newRow("end to end, confirmed") << "011" << false << true;
    QTest::newRow("book, not confirmed") << "100" << true << false;
    QTest::newRow("calendar, confirmed") << "111" << true << true;
  }
  void stackTurnsWithoutStance() {
    QFETCH(QString, flags);
    QFETCH(bool, over);
    QFETCH(bool, around);
    const QMap<QString, TLearnedTurn> turns =
        DecodeStackTurns(EncodeHeaderText({u"Office"_s, flags}));
    QCOMPARE(turns.value(u"Office"_s), (TLearnedTurn{{over, around}, false, std::nullopt}));
    for (const bool landscape : {false, true})
      QCOMPARE(TurnFor(turns.value(u"Office"_s), landscape), (TStackTurn{over, around}));
  }

  // The user's two answers about a printed sheet: the way corrected for the stance printed,
  // kept with that stance, and confirmed only when both say the sheet came out right; one
  // wrong answer leaves it to be asked again.
  void checkedTurn_data() {
    QTest::addColumn<bool>("otherSide");
    QTest::addColumn<bool>("upright");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("right") << true << true << true;
    QTest::newRow("backs on the front's side") << false << true << false;
    QTest::newRow("backs upside down") << true << false << false;
    QTest::newRow("both wrong") << false << false << false;
  }
  void checkedTurn() {
    QFETCH(bool, otherSide);
    QFETCH(bool, upright);
    QFETCH(bool, confirmed);
    for (const bool landscape : {false, true}) {
      const TLearnedTurn learned{{false, false}, false, !landscape};
      const TLearnedTurn checked = CheckedTurn(learned, landscape, otherSide, upright);
      QCOMPARE(checked.Confirmed, confirmed);
      QCOMPARE(checked.Landscape, std::optional<bool>(landscape));
      QCOMPARE(checked.Turn, CorrectedTurn(TurnFor(learned, landscape), otherSide, upright));
    }
  }

  // Two-sided printing by hand on every kind of printer, simulated sheet by sheet: the way is
  // learned from the user's answers about the sheets printed, on pages of one stance, and kept
  // in the settings value; then the pages of either stance come out right with it, the backs on
  // the other side of the paper and upright behind the fronts. A way kept before the stance
  // was (right for one stance, not known which) is used as it was until the questions after the
  // next backs make it right for both.
  void learnedWayServesBothStances_data() {
    QTest::addColumn<bool>("learnedLandscape");
    QTest::addColumn<bool>("keptWithoutStance");
    QTest::newRow("learned on portrait") << false << false;
    QTest::newRow("learned on landscape") << true << false;
    QTest::newRow("portrait way kept without its stance") << false << true;
    QTest::newRow("landscape way kept without its stance") << true << true;
  }
  void learnedWayServesBothStances() {
    QFETCH(bool, learnedLandscape);
    QFETCH(bool, keptWithoutStance);
    const QString printerName = u"Office"_s;
    const auto kept = [&](const TLearnedTurn &learned) {
      return DecodeStackTurns(EncodeStackTurns({{printerName, learned}})).value(printerName);
    };
    const auto right = [](const std::pair<bool, bool> &answers) {
      return answers.first && answers.second;
    };
    for (const TPrinterModel &printer : EveryPrinter()) {
      const QString where = printer.Name + u", learned on "_s + Stance(learnedLandscape);
      // The first time: the first guess, corrected by what the user saw, until a sheet comes
      // out right.
      TLearnedTurn learned;
      for (int run = 0; run < 3 && !learned.Confirmed; ++run) {
        const auto answers =
            PrintByHand(printer, TurnFor(learned, learnedLandscape), learnedLandscape);
        learned = kept(CheckedTurn(learned, learnedLandscape, answers.first, answers.second));
      }
      QVERIFY2(learned.Confirmed, qPrintable(where));
      const bool otherStance = !learnedLandscape;
      if (keptWithoutStance) {
        // The value as it was kept before the stance was: used as it is, so the pages of the
        // other stance may come out wrong once, and then the questions are asked.
        const QString flags =
            u"%1%21"_s.arg(int(learned.Turn.TurnOver)).arg(int(learned.Turn.TurnAround));
        learned = DecodeStackTurns(EncodeHeaderText({printerName, flags})).value(printerName);
        QVERIFY2(!learned.Confirmed && !learned.Landscape, qPrintable(where));
        const auto answers = PrintByHand(printer, TurnFor(learned, otherStance), otherStance);
        learned = kept(CheckedTurn(learned, otherStance, answers.first, answers.second));
      }
      for (const bool landscape : {otherStance, learnedLandscape})
        QVERIFY2(right(PrintByHand(printer, TurnFor(learned, landscape), landscape)),
                 qPrintable(where + u": wrong on "_s + Stance(landscape)));
    }
  }

  // Each way's sentence against its picture: the "1" of the stack as it goes back in is drawn
  // mirrored (its blank side up, the print shining through) exactly when the sentence turns the
  // stack over, and upside down exactly when the top edge ends where the bottom was: end to end,
  // or over the top or bottom edge.
  void sentenceMatchesPicture_data() {
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("around");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<bool>("upsideDown");
    QTest::newRow("as it came out")
        << false << false
        << "Put the printed stack back into the paper tray just as it came out of the printer: "
           "the same side up, the same edge first."
        << false << false;
    QTest::newRow("end to end") << false << true
                                << "Turn the printed stack end to end, the same side up, and put "
                                   "it back into the paper tray: the edge that came out last goes "
                                   "in first."
                                << false << true;
    QTest::newRow("book") << true << false
                          << "Turn the printed stack over like the page of a book, over its left "
                             "or right edge, and put it back into the paper tray."
                          << true << false;
    QTest::newRow("calendar") << true << true
                              << "Turn the printed stack over like a calendar page, over its top "
                                 "or bottom edge, and put it back into the paper tray."
                              << true << true;
  }
  void sentenceMatchesPicture() {
    QFETCH(bool, over);
    QFETCH(bool, around);
    QFETCH(QString, sentence);
    QFETCH(bool, mirrored);
    QFETCH(bool, upsideDown);
    const TStackTurn turn{over, around};
    QCOMPARE(StackTurnText(turn), sentence);
    for (const bool landscape : {false, true}) {
      const TMarkSeen seen = MarkOf(StackTurnPicture(turn, landscape, {360, 150}));
      QVERIFY2(seen.Clear, qPrintable(Stance(landscape)));
      QCOMPARE(seen.Mirrored, mirrored);
      QCOMPARE(seen.UpsideDown, upsideDown);
    }
  }

  // The four ways and the two stances draw eight different pictures.
  void stackTurnPictures() {
    QSet<QByteArray> seen;
    for (const bool landscape : {false, true})
      for (const bool over : {false, true})
        for (const bool around : {false, true}) {
          const QImage picture = StackTurnPicture(TStackTurn{over, around}, landscape, {360, 150});
          QCOMPARE(picture.size(), QSize(360, 150));
          seen.insert(QByteArray(reinterpret_cast<const char *>(picture.constBits()),
                                 picture.sizeInBytes()));
        }
    QCOMPARE(seen.size(), 8);
  }

  // Every page of a plan is of the run's one sheet, and the two-sided jobs are its front and
  // back in that order, so that the back is turned upright behind the front.
  void pagesAreOfTheOneSheet() {
    const TPrintChoices choices{TPrintCommandKind::All, 2, false, true, true, false};
    const QList<TPlanStep> steps = PlanPrint(choices);
    QCOMPARE(steps.size(), 2);
    const QList<TPlanPage> sheet{{0, TSheetSide::Front}, {0, TSheetSide::Back}};
    for (const TPlanStep &step : steps) {
      QVERIFY(step.TwoSided);
      QCOMPARE(step.Pages, sheet);
    }
  }

  // The order of print all is the order of the single-page jobs, and the file gets the same
  // pages in the same order.
  void fileHoldsThePagesOfTheJobs_data() {
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::newRow("1 copy") << 1 << false;
    QTest::newRow("4 copies, uncollated") << 4 << false;
    QTest::newRow("4 copies, collated") << 4 << true;
  }
  void fileHoldsThePagesOfTheJobs() {
    QFETCH(int, copies);
    QFETCH(bool, collate);
    TPrintChoices choices{TPrintCommandKind::All, copies, collate, false, true, false};
    const QList<TPlanStep> jobs = PlanPrint(choices);
    choices.ToFile = true;
    const QList<TPlanStep> file = PlanPrint(choices);
    QCOMPARE(file.size(), 1);
    QVERIFY(!file.first().TwoSided);
    QList<TPlanPage> pages;
    QList<TPlanPage> order;
    for (const TPlanStep &job : jobs) {
      QCOMPARE(job.Pages.size(), 1);
      pages += job.Pages;
    }
    order = PrintAllOrder(copies, collate);
    QCOMPARE(pages, order);
    QCOMPARE(file.first().Pages, order);
  }
};

STEMPO_TEST_MAIN(TestPrintPlan)
#include "test_print_plan.moc"
