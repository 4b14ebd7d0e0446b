// Lists: TList of untyped pointers, the abstract string list TStrings and
// its in-memory implementation TStringList.
#pragma once

#include <functional>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"

// A list of pointers that checks its indexes: a bad index raises EListError
// "List index out of bounds (%d)". The list does not own what it points to.
class TList : public TObject {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  TList() = default;
  ~TList() override = default;

  int Add(void* Item);  // gives the new item's index
  void Insert(int Index, void* Item);
  void Delete(int Index);
  int Remove(void* Item);  // gives the index it had, or -1
  int IndexOf(void* Item) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  void* Items(int Index) const;
  void SetItem(int Index, void* Item);
  void Clear();
  void* First() const;
  void* Last() const;
  void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);

 private:
  void CheckIndex(int Index) const;
  std::vector<void*> FItems;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

// An ordered list of strings, each with an optional object pointer. A
// control gives a subclass of its own when its lines live in a window.
//
// Text() is every line followed by CR LF ("a\r\nb\r\n"); SetText splits at
// CR LF, LF or CR, and a break at the very end does not make an empty last
// line. IndexOf finds the first line equal ignoring case (AnsiCompareText).
class TStrings : public TPersistent {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  virtual int Add(const AnsiString& S);
  virtual int AddObject(const AnsiString& S, TObject* Object);
  virtual void Insert(int Index, const AnsiString& S) = 0;
  void InsertObject(int Index, const AnsiString& S, TObject* Object);
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);
  virtual int IndexOf(const AnsiString& S) const;
  int IndexOfObject(TObject* Object) const;

  int Count() const { return GetCount(); }
  AnsiString Strings(int Index) const { return Get(Index); }
  void SetString(int Index, const AnsiString& S) { Put(Index, S); }
  TObject* Objects(int Index) const { return GetObject(Index); }
  void SetObject(int Index, TObject* Object) { PutObject(Index, Object); }

  AnsiString Text() const { return GetTextStr(); }
  void SetText(const AnsiString& Value) { SetTextStr(Value); }

  void Assign(TPersistent* Source) override;
  void AddStrings(TStrings* Strings);
  bool Equals(const TStrings& Other) const;

  // Changes between the calls are announced once, at the last EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  // Every line followed by CR LF, nothing else, in one write. EFCreateError
  // "Cannot create file %s" when the file cannot be created, EWriteError
  // "Stream write error" when the write falls short.
  void SaveToFile(const AnsiString& FileName) const;
  // Reads regular files only. EFOpenError "Cannot open file %s: " and the reason when the file
  // cannot be read, is not a regular file (a pipe, a device, a folder) or is too large for memory.
  void LoadFromFile(const AnsiString& FileName);

  // Stored in layouts as Strings = ('line' 'line').
  void DefineProperties(TFiler& Filer) override;

 protected:
  virtual AnsiString Get(int Index) const = 0;
  virtual int GetCount() const = 0;
  virtual void Put(int Index, const AnsiString& S);
  virtual TObject* GetObject(int Index) const;
  virtual void PutObject(int Index, TObject* Object);
  virtual AnsiString GetTextStr() const;
  virtual void SetTextStr(const AnsiString& Value);
  // Sets the text from a file's bytes, which the list may keep instead of a copy (LoadFromFile).
  virtual void LoadTextStr(AnsiString&& Value) { SetTextStr(Value); }
  // Called with true at the first BeginUpdate and false at the last EndUpdate.
  virtual void SetUpdateState(bool Updating);
  // Raises EStringListError "List index out of bounds (%d)".
  [[noreturn]] void IndexError(int Index) const;

 private:
  int FUpdateCount = 0;
};

class TStringList : public TStrings {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  TStringList() = default;
  ~TStringList() override = default;

  // While Sorted, Add puts a line at its place and Insert raises
  // EStringListError "Operation not allowed on sorted list"; Duplicates
  // decides what Add does with a line already there.
  int Add(const AnsiString& S) override;
  int AddObject(const AnsiString& S, TObject* Object) override;
  void Insert(int Index, const AnsiString& S) override;
  void Delete(int Index) override;
  void Clear() override;
  void Exchange(int Index1, int Index2) override;
  int IndexOf(const AnsiString& S) const override;

  // Ascending by AnsiCompareText, or AnsiCompareStr when CaseSensitive.
  virtual void Sort();
  // Compare gives <0, 0 or >0 for the lines at two indexes.
  virtual void CustomSort(
      const std::function<int(TStringList* List, int Index1, int Index2)>& Compare);
  // Binary search in a sorted list, linear in an unsorted one; Index is where
  // S is, or where it would go.
  virtual bool Find(const AnsiString& S, int& Index) const;

  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  AnsiString Get(int Index) const override;
  int GetCount() const override;
  void Put(int Index, const AnsiString& S) override;
  TObject* GetObject(int Index) const override;
  void PutObject(int Index, TObject* Object) override;
  void SetUpdateState(bool Updating) override;
  virtual void Changed();
  virtual void Changing();
  int CompareStrings(const AnsiString& A, const AnsiString& B) const;

 private:
  struct TItem {
    AnsiString String;
    TObject* Object = nullptr;
  };
  void InsertItem(int Index, const AnsiString& S, TObject* Object);
  void CheckIndex(int Index) const;

  std::vector<TItem> FItems;
  bool FSorted = false;
  TDuplicates FDuplicates = dupIgnore;
  bool FCaseSensitive = false;
};
