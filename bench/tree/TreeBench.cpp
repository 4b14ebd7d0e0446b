// Expands a folder of 10,000 entries (half subfolders, half files, or the count given) in the
// folder tree, on Qt's offscreen platform, beside QFileSystemModel populating the same folder
// under a QTreeView in the same run, and counts the icons that the tree extracted.
//
// Each side runs five times, alternately, on a fresh tree or model, after one untimed round
// that brings the folder into the system's cache; the medians are compared. The tree's time
// takes in the shell's enumeration, the node for each folder, the sort and the window's
// layout and paint; the peer's, its reading of the folder until it has every row and has
// painted.

#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "controls/DirectoryTreeView.h"
#include "platform/shell/ShellNamespace.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestHooks.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point Start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - Start).count();
}

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  return Values[Values.size() / 2];
}

// Names of mixed case and length, as a real folder has them.
void MakeFolder(const fs::path& Folder, int Entries) {
  fs::create_directories(Folder);
  std::mt19937 Random(7);
  const char* Words[] = {"Report",  "draft",  "Invoice", "photo", "Notes",
                         "archive", "Backup", "project", "Ärger", "zeta"};
  std::uniform_int_distribution<int> Pick(0, 9);
  for (int I = 0; I < Entries; ++I) {
    const std::string Name =
        std::string(Words[Pick(Random)]) + " " + std::to_string(I * 7919 % 100000);
    if (I % 2 == 0)
      fs::create_directory(Folder / Name);
    else
      std::ofstream(Folder / (Name + ".txt")) << "x";
  }
}

// The tree with its shared icon cache in reach.
class TBenchTree : public TDirectoryTreeView {
 public:
  using TDirectoryTreeView::TDirectoryTreeView;
  static int Locations() {
    const auto Shared = SharedState.lock();
    return Shared ? Shared->IconCache->Count() : 0;
  }
};

struct TTreeRun {
  double Ms = 0;
  int Nodes = 0;
  int Extractions = 0;
  int Locations = 0;
};

TTreeRun RunTree(const fs::path& Folder) {
  TForm Form(nullptr);
  Form.SetClientWidth(400);
  Form.SetClientHeight(600);
  auto* Tree = new TBenchTree(&Form);
  Tree->SetParent(&Form);
  Tree->SetAlign(alClient);
  const int Before = platform_detail::ShellIconExtractions();
  Form.Show();
  platform_detail::ProcessEvents();
  Tree->SetDirectory(Folder.string());
  TTreeNode* Node = Tree->Selected();
  if (!Node || Tree->GetDirectory() != Folder.string()) {
    std::fprintf(stderr, "the tree did not find %s\n", Folder.c_str());
    std::exit(1);
  }
  const Clock::time_point Start = Clock::now();
  Node->Expand(false);
  platform_detail::ProcessEvents();
  TTreeRun Run;
  Run.Ms = Milliseconds(Start);
  Run.Nodes = Node->Count();
  Run.Extractions = platform_detail::ShellIconExtractions() - Before;
  Run.Locations = TBenchTree::Locations();
  return Run;
}

struct TPeerRun {
  double Ms = 0;
  int Rows = 0;
};

TPeerRun RunPeer(const fs::path& Folder) {
  QFileSystemModel Model;
  QTreeView View;
  View.resize(400, 600);
  View.setModel(&Model);
  View.show();
  QApplication::processEvents();
  const QString Path = QString::fromStdString(Folder.string());
  bool Loaded = false;
  QObject::connect(&Model, &QFileSystemModel::directoryLoaded, &Model,
                   [&](const QString& Dir) { Loaded = Loaded || Dir == Path; });
  const Clock::time_point Start = Clock::now();
  const QModelIndex Root = Model.setRootPath(Path);
  View.setRootIndex(Root);
  QElapsedTimer Limit;
  Limit.start();
  while (!Loaded && Limit.elapsed() < 60000)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  QApplication::processEvents();
  TPeerRun Run;
  Run.Ms = Milliseconds(Start);
  Run.Rows = Model.rowCount(Root);
  return Run;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::setlocale(LC_ALL, "");
  const int Entries = argc > 1 ? std::atoi(argv[1]) : 10000;
  const fs::path Home = fs::temp_directory_path() / "gleaner-tree-bench";
  fs::remove_all(Home);
  const fs::path Folder = Home / "big";
  MakeFolder(Folder, Entries);
  fs::create_directories(Home / "Desktop");
  setenv("HOME", Home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (Home / ".config").c_str(), 1);

  Application->Initialize();
  RunTree(Folder);
  RunPeer(Folder);
  std::vector<double> TreeMs;
  std::vector<double> PeerMs;
  TTreeRun Tree;
  TPeerRun Peer;
  for (int I = 0; I < 5; ++I) {
    Tree = RunTree(Folder);
    Peer = RunPeer(Folder);
    TreeMs.push_back(Tree.Ms);
    PeerMs.push_back(Peer.Ms);
  }
  const double Ours = Median(TreeMs);
  const double Theirs = Median(PeerMs);
  std::printf("folder: %d entries (%d subfolders)\n", Entries, (Entries + 1) / 2);
  std::printf("folder tree, expand:              %8.1f ms  (%d nodes)\n", Ours, Tree.Nodes);
  std::printf("QFileSystemModel, populate:       %8.1f ms  (%d rows)\n", Theirs, Peer.Rows);
  std::printf("tree / peer:                      %8.2f x   (target: at most 1)\n", Ours / Theirs);
  std::printf("icon extractions, whole tree:     %8d     (distinct locations: %d; target: equal)\n",
              Tree.Extractions, Tree.Locations);
  fs::remove_all(Home);
  return 0;
}
