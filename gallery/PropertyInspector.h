// The rows of a page's column that set a control's properties, made from what its class
// publishes (TClassInfo), so that a property the class publishes is on the page without page
// code of its own:
//
//   Left, Top, Width, Height  four numbers in one row
//   booleans                  check boxes, three to a row
//   whole numbers             an edit with arrows, two to a row when their names are short
//   enumerations              a drop-down list of the value names
//   colours, cursors          a drop-down list of their names
//   references to components  a drop-down list of the sheet's components that fit, and none
//   strings, string lists     an edit, a memo
//   sets                      a check box for each member, beside the set's name
//   fonts and other objects   a row for each property that the object publishes ("Font.Size"),
//                             the font's Name a list of the screen's fonts
//
// Events are left to the page, whose log shows them. A property whose values the inspector
// cannot make up (a picture) takes an editor that the page made (Adopt).
//
// Each editor shows the control's value; it follows the control (which may change a value
// itself: a position as the user scrolls, the bounds as its parent is resized) after every edit
// and a few times a second, except while the user is at it. A value the control refuses with an
// error goes to the page's log. When the rows do not fit, the rows out of view are hidden and a
// scroll bar, the mouse wheel or ScrollInView bring them in.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"

class TNewScrollBar;

namespace gallery {

class TEventLog;

class TPropertyInspector : public TPanel {
 public:
  // Rows for Target's published properties, owned by AOwner; errors go to Log. The rows are
  // made by Build, once the page has adopted the editors of its own.
  TPropertyInspector(TComponent* AOwner, TPersistent* Target, TEventLog* Log);
  ~TPropertyInspector() override;

  TPersistent* Target() const { return FTarget; }

  // Takes Editor, which the page made, as the editor of the property of that name.
  void Adopt(const AnsiString& Name, TWinControl* Editor);
  // Makes the rows of every published property that has no adopted editor.
  void Build();

  // The editor of the property Path ("Enabled", "Font.Size"): the check box, the edit (for a
  // number, the edit beside the arrows), the drop-down list or the memo; for a set, the check
  // box of its first member. nullptr for a property without an editor.
  TWinControl* Editor(const AnsiString& Path) const;
  // The check box of one member of the set Path.
  TWinControl* MemberEditor(const AnsiString& Path, const AnsiString& Member) const;

  // Shows the control's values again in every editor that the user is not at.
  void Refresh();
  // Scrolls until the row that holds Control is in view.
  void ScrollInView(const TControl* Control);

 protected:
  void Resize() override;

 private:
  struct TRow;
  class TRowBuilder;

  void AddRow(std::unique_ptr<TRow> Row);
  // Runs an edit of Name; an error it raises goes to the log.
  void Apply(const AnsiString& Name, const AnsiString& Shown, const std::function<void()>& Edit);
  void AddBinding(std::function<void()> Show) { FBindings.push_back(std::move(Show)); }
  void ScrollTo(int Offset);
  void PlaceRows();
  int ContentHeight() const;
  int ViewHeight() const;
  void Wheel(int Delta);

  TPersistent* FTarget;
  TEventLog* FLog;
  std::map<AnsiString, TWinControl*> FEditors;
  std::map<AnsiString, std::map<AnsiString, TWinControl*>> FMembers;
  std::vector<std::unique_ptr<TRow>> FRows;
  std::vector<std::function<void()>> FBindings;
  TNewScrollBar* FScrollBar = nullptr;
  TTimer* FTimer = nullptr;
  // How far the rows are scrolled, in pixels, and whether they are following the scroll bar.
  int FOffset = 0;
  bool FFollowingBar = false;
  // Set while the editors are shown the control's values, whose changes are then none of the
  // user's.
  bool FShowing = false;
};

}  // namespace gallery
