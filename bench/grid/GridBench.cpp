// Times a TStringGrid of 1,000 x 1,000 cells beside a QTableWidget of the same size, in the
// same run on Qt's offscreen platform, each in a window of 800 x 600 pixels:
//   create     the grid made, sized and shown, with the events that follow
//   column     every cell of one column set to a text
//   paint      one screen of the grid painted into an image
// Each figure is the median of RUNS runs (default 11); the resident memory that one grid of
// each kind adds on creation is shown too.

#include <QApplication>
#include <QImage>
#include <QString>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/TestHooks.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Cells = 1000;
constexpr int ViewWidth = 800;
constexpr int ViewHeight = 600;
constexpr int FilledColumn = 1;

double Milliseconds(const std::function<void()>& Work) {
  const Clock::time_point Start = Clock::now();
  Work();
  return std::chrono::duration<double, std::milli>(Clock::now() - Start).count();
}

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  return Values[Values.size() / 2];
}

// The resident set of the process, in megabytes.
double ResidentMB() {
  std::ifstream Statm("/proc/self/statm");
  long Pages = 0;
  long Resident = 0;
  Statm >> Pages >> Resident;
  return static_cast<double>(Resident) * 4096.0 / 1e6;
}

struct TFigures {
  std::vector<double> Create;
  std::vector<double> Column;
  std::vector<double> Paint;
};

class TOurs {
 public:
  explicit TOurs(TForm* Form) : FForm(Form) {}
  void Create() {
    FGrid = new TStringGrid(FForm);
    FGrid->SetParent(FForm);
    FGrid->SetBounds(0, 0, ViewWidth, ViewHeight);
    FGrid->SetColCount(Cells);
    FGrid->SetRowCount(Cells);
    platform_detail::ProcessEvents();
  }
  void Fill(const std::vector<AnsiString>& Texts) {
    for (int R = 0; R < Cells; ++R) FGrid->SetCells(FilledColumn, R, Texts[static_cast<size_t>(R)]);
  }
  void Paint() { platform_detail::GrabControl(FGrid, &FImage); }
  void Destroy() {
    delete FGrid;
    FGrid = nullptr;
    platform_detail::ProcessEvents();
  }

 private:
  TForm* FForm;
  TStringGrid* FGrid = nullptr;
  TBitmap FImage;
};

class TPeer {
 public:
  explicit TPeer(QWidget* Window) : FWindow(Window) {}
  void Create() {
    FTable = new QTableWidget(Cells, Cells, FWindow);
    FTable->setGeometry(0, 0, ViewWidth, ViewHeight);
    FTable->show();
    QCoreApplication::processEvents();
  }
  void Fill(const std::vector<QString>& Texts) {
    for (int R = 0; R < Cells; ++R)
      FTable->setItem(R, FilledColumn, new QTableWidgetItem(Texts[static_cast<size_t>(R)]));
  }
  // As GrabControl paints a control: the widget rendered into an image of its size.
  void Paint() {
    QImage Image(FTable->size(), QImage::Format_RGB32);
    Image.fill(Qt::black);
    FTable->render(&Image, QPoint(), QRegion(), QWidget::DrawChildren);
    FImage = Image;
  }
  void Destroy() {
    delete FTable;
    FTable = nullptr;
    QCoreApplication::processEvents();
  }

 private:
  QWidget* FWindow;
  QTableWidget* FTable = nullptr;
  QImage FImage;
};

template <class T, class Texts>
void Run(T& Grid, const Texts& Column, TFigures& Figures) {
  Figures.Create.push_back(Milliseconds([&] { Grid.Create(); }));
  Figures.Column.push_back(Milliseconds([&] { Grid.Fill(Column); }));
  Figures.Paint.push_back(Milliseconds([&] { Grid.Paint(); }));
  Grid.Destroy();
}

void Print(const char* Name, const std::vector<double>& Ours, const std::vector<double>& Peer) {
  const double A = Median(Ours);
  const double B = Median(Peer);
  std::printf("%-26s %12.3f ms %12.3f ms %9.2f x\n", Name, A, B, B > 0 ? A / B : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const int Runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  Application->Initialize();

  TForm Form(nullptr);
  Form.SetClientSize(ViewWidth, ViewHeight);
  Form.Show();
  QWidget PeerWindow;
  PeerWindow.resize(ViewWidth, ViewHeight);
  PeerWindow.show();
  platform_detail::ProcessEvents();

  std::vector<AnsiString> OurTexts;
  std::vector<QString> PeerTexts;
  for (int R = 0; R < Cells; ++R) {
    OurTexts.push_back("cell " + std::to_string(R));
    PeerTexts.push_back(QString::fromStdString(OurTexts.back()));
  }

  TOurs Ours(&Form);
  TPeer Peer(&PeerWindow);

  // The memory of one grid of each kind, before anything else has been allocated and freed.
  double Before = ResidentMB();
  Ours.Create();
  const double OurMemory = ResidentMB() - Before;
  Ours.Destroy();
  Before = ResidentMB();
  Peer.Create();
  const double PeerMemory = ResidentMB() - Before;
  Peer.Destroy();

  TFigures OurFigures;
  TFigures PeerFigures;
  for (int I = 0; I < Runs; ++I) {
    Run(Ours, OurTexts, OurFigures);
    Run(Peer, PeerTexts, PeerFigures);
  }

  std::printf("%d x %d cells in %d x %d pixels, offscreen, median of %d runs\n", Cells, Cells,
              ViewWidth, ViewHeight, Runs);
  std::printf("%-26s %15s %15s %11s\n", "", "TStringGrid", "QTableWidget", "TSG / QTW");
  Print("create", OurFigures.Create, PeerFigures.Create);
  Print("set one column (1,000)", OurFigures.Column, PeerFigures.Column);
  Print("paint one screen", OurFigures.Paint, PeerFigures.Paint);
  std::printf("%-26s %12.1f MB %12.1f MB\n", "memory on creation", OurMemory, PeerMemory);
  return 0;
}
