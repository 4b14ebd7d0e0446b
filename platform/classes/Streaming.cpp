// The layout reader and writer: the tokens and the grammar of layout text, building the tree of
// blocks, creating the components and setting their properties from it, and writing a
// component's published properties back as layout text.
#include "platform/classes/Streaming.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"

namespace platform_detail {

// The reader's and writer's access to the state helpers of TComponent.
struct TStreamAccess {
  static void Set(TComponent* C, TComponentState Flags) { C->SetComponentState(Flags); }
  static void Clear(TComponent* C, TComponentState Flags) { C->ClearComponentState(Flags); }
  static void Loaded(TComponent* C) { C->Loaded(); }
};

}  // namespace platform_detail

using platform_detail::TStreamAccess;

namespace {

[[noreturn]] void Fail(const AnsiString& Message, int Line) {
  throw EReadError(Format("%s (line %d)", Message.c_str(), Line));
}

// ---------------------------------------------------------------------------
// Parsing the layout text into a tree

struct TPropNode {
  AnsiString Name;  // dotted for nested properties: Font.Name
  TValue Value;
  int Line = 0;
};

// One block of the text. Properties and child blocks go into separate lists, so a property written
// after a child block is still set before that child is created.
struct TObjectNode {
  AnsiString Name;
  AnsiString ClassName;
  int Line = 0;
  std::vector<TPropNode> Props;
  std::vector<TObjectNode> Children;
};

enum TTokenKind { tkEnd, tkIdent, tkInteger, tkString, tkBinary, tkSymbol };

// Kind decides which field counts: Text for identifiers, strings and symbols, Integer for numbers,
// Bytes for binary data. Line is where the token starts.
struct TToken {
  TTokenKind Kind = tkEnd;
  AnsiString Text;  // identifier, string bytes, or the symbol
  std::int64_t Integer = 0;
  TBytes Bytes;
  int Line = 1;
};

// A recursive descent parser with one token of look-ahead. FToken is the token not yet consumed: a
// parse method finds it on the first token of its construct and leaves it on the first one after.
// The text is held by reference and must outlive the parser.
class TParser {
 public:
  // The deepest nesting of blocks a layout may have, the outer block counted.
  static constexpr int MaxNesting = 256;

  explicit TParser(const AnsiString& Text) : FText(Text) { Next(); }

  TObjectNode ParseRoot() {
    TObjectNode Root = ParseObject();
    if (FToken.Kind != tkEnd) Fail("Syntax error: end of text expected", FToken.Line);
    return Root;
  }

  // Depth counts the blocks that enclose this one.
  TObjectNode ParseObject(int Depth = 0) {
    if (!IsKeyword("object") && !IsKeyword("inherited") && !IsKeyword("inline"))
      Fail("Syntax error: 'object' expected", FToken.Line);
    TObjectNode Node;
    Node.Line = FToken.Line;
    Next();
    // Only the next token tells what this identifier was: in "object Edit1: TEdit" the colon makes
    // it the name, in "object TEdit" it is the class and the name stays empty.
    AnsiString First = ExpectIdent();
    if (IsSymbol(":")) {
      Next();
      Node.Name = First;
      Node.ClassName = ExpectIdent();
    } else {
      Node.ClassName = First;
    }
    // Blocks are read, created and destroyed recursively; a text nested deeper than any form
    // is damaged, and is refused before it can exhaust the stack.
    if (Depth >= MaxNesting)
      Fail(Format("Error reading %s: objects nested more than %d levels deep",
                  Node.Name.empty() ? Node.ClassName.c_str() : Node.Name.c_str(), MaxNesting),
           Node.Line);
    while (!IsKeyword("end")) {
      if (FToken.Kind == tkEnd) Fail("Syntax error: 'end' expected", FToken.Line);
      // The three words are read alike, and which of them opened the block is not kept.
      if (IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline")) {
        // The call consumes the child's own 'end', so this loop goes on with the token behind it.
        Node.Children.push_back(ParseObject(Depth + 1));
        continue;
      }
      TPropNode Prop;
      Prop.Line = FToken.Line;
      Prop.Name = ExpectIdent();
      if (!IsSymbol("=")) Fail("Syntax error: '=' expected", FToken.Line);
      Next();
      Prop.Value = ParseValue();
      Node.Props.push_back(std::move(Prop));
    }
    Next();
    return Node;
  }

 private:
  // Each branch takes its data out of FToken before Next overwrites it. The kind of the value
  // comes from the text alone; whether it suits the property is decided in ReadProperty.
  TValue ParseValue() {
    switch (FToken.Kind) {
      case tkInteger: {
        const std::int64_t V = FToken.Integer;
        Next();
        return TValue::Integer(V);
      }
      case tkIdent: {
        AnsiString Name = FToken.Text;
        Next();
        return TValue::Ident(std::move(Name));
      }
      case tkString:
        return TValue::String(ParseString());
      case tkBinary: {
        TBytes Bytes = std::move(FToken.Bytes);
        Next();
        return TValue::Binary(std::move(Bytes));
      }
      default:
        break;
    }
    if (IsSymbol("[")) {
      Next();
      std::vector<AnsiString> Items;
      // Names need a comma between them, but one may also stand before the bracket: "[]" gives no
      // items and "[a, ]" gives one.
      while (!IsSymbol("]")) {
        Items.push_back(ExpectIdent());
        if (IsSymbol(",")) {
          Next();
        } else if (!IsSymbol("]")) {
          Fail("Syntax error: ']' expected", FToken.Line);
        }
      }
      Next();
      return TValue::Set(std::move(Items));
    }
    if (IsSymbol("(")) {
      Next();
      std::vector<AnsiString> Items;
      // Items are separated by blanks alone. ('a' 'b') gives two items, while ('a' + 'b') gives
      // the single item ab, because ParseString takes up the '+'.
      while (!IsSymbol(")")) {
        if (FToken.Kind != tkString) Fail("Syntax error: string expected", FToken.Line);
        Items.push_back(ParseString());
      }
      Next();
      return TValue::List(std::move(Items));
    }
    Fail("Syntax error: value expected", FToken.Line);
  }

  // Expects FToken to be a string, which both callers have checked, and joins the pieces into
  // which WriteValue splits a long text.
  AnsiString ParseString() {
    AnsiString S = FToken.Text;
    Next();
    while (IsSymbol("+")) {
      Next();
      if (FToken.Kind != tkString) Fail("Syntax error: string expected", FToken.Line);
      S += FToken.Text;
      Next();
    }
    return S;
  }

  AnsiString ExpectIdent() {
    if (FToken.Kind != tkIdent) Fail("Syntax error: identifier expected", FToken.Line);
    AnsiString Name = FToken.Text;
    Next();
    return Name;
  }

  bool IsKeyword(const char* Word) const {
    return FToken.Kind == tkIdent && SameText(FToken.Text, Word);
  }
  bool IsSymbol(const char* Symbol) const {
    return FToken.Kind == tkSymbol && FToken.Text == Symbol;
  }

  // Past the end this gives a zero character, which is no digit, quote or name character, so the
  // loops that scan with it stop there without a check of their own.
  char Peek(size_t Ahead = 0) const {
    return FPos + Ahead < FText.size() ? FText[FPos + Ahead] : '\0';
  }

  static bool IsIdentStart(char C) {
    return std::isalpha(static_cast<unsigned char>(C)) || C == '_';
  }
  // The dot is part of an identifier, so Font.Name comes as one token and is taken apart later by
  // ReadProperty, or by FindByName when it is a reference.
  static bool IsIdentChar(char C) {
    return IsIdentStart(C) || std::isdigit(static_cast<unsigned char>(C)) || C == '.';
  }
  static int HexValue(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
  }

  void Next() {
    // Control characters count as blanks too. Only the line feed counts a line, so CR LF counts
    // once.
    while (FPos < FText.size() && static_cast<unsigned char>(FText[FPos]) <= ' ') {
      if (FText[FPos] == '\n') ++FLine;
      ++FPos;
    }
    // ReadString and ReadBinary append to the token, so it has to start empty. At the end of the
    // text it stays like this, with the kind tkEnd.
    FToken = TToken();
    FToken.Line = FLine;
    if (FPos >= FText.size()) return;
    const char C = FText[FPos];
    if (IsIdentStart(C)) {
      const size_t Start = FPos;
      while (FPos < FText.size() && IsIdentChar(FText[FPos])) ++FPos;
      FToken.Kind = tkIdent;
      FToken.Text = FText.substr(Start, FPos - Start);
    } else if (std::isdigit(static_cast<unsigned char>(C)) || C == '$' ||
               (C == '-' &&
                (std::isdigit(static_cast<unsigned char>(Peek(1))) || Peek(1) == '$'))) {
      // A '-' gets here only with a digit or '$' behind it; otherwise it is a symbol.
      ReadInteger();
    } else if (C == '\'' || C == '#') {
      ReadString();
    } else if (C == '{') {
      ReadBinary();
    } else {
      FToken.Kind = tkSymbol;
      FToken.Text = AnsiString(1, C);
      ++FPos;
    }
  }

  void ReadInteger() {
    bool Negative = false;
    if (Peek() == '-') {
      Negative = true;
      ++FPos;
    }
    // Up to 18 decimal or 15 hexadecimal digits: every such number fits 63 bits, so that it
    // neither wraps while it is read nor when it is negated.
    std::uint64_t Value = 0;
    size_t Digits = 0;
    size_t MostDigits = 18;
    if (Peek() == '$') {
      ++FPos;
      MostDigits = 15;
      while (HexValue(Peek()) >= 0) {
        // Digits over the limit are still counted and stepped over but no longer added, so Value
        // cannot overflow and the check below sees the true length.
        if (Digits < MostDigits) Value = Value * 16 + static_cast<std::uint64_t>(HexValue(Peek()));
        ++FPos;
        ++Digits;
      }
    } else {
      while (std::isdigit(static_cast<unsigned char>(Peek()))) {
        if (Digits < MostDigits) Value = Value * 10 + static_cast<std::uint64_t>(Peek() - '0');
        ++FPos;
        ++Digits;
      }
    }
    // Refuses a '$' without digits, a number that is too long, and one that runs into a name or a
    // fraction: 12ab or 1.5 would otherwise fall apart into two tokens.
    if (Digits == 0 || Digits > MostDigits || IsIdentChar(Peek()))
      Fail("Syntax error: invalid number", FLine);
    FToken.Kind = tkInteger;
    FToken.Integer =
        Negative ? -static_cast<std::int64_t>(Value) : static_cast<std::int64_t>(Value);
  }

  // A string is a run of quoted pieces and #nn characters without blanks.
  void ReadString() {
    FToken.Kind = tkString;
    for (;;) {
      if (Peek() == '\'') {
        ++FPos;
        for (;;) {
          // A quoted piece has to end on its own line, so a forgotten quote is reported where it
          // is missing. A line break within a string is written as #13#10.
          if (FPos >= FText.size() || Peek() == '\n' || Peek() == '\r')
            Fail("Syntax error: unterminated string", FLine);
          if (Peek() == '\'') {
            // Two quotes in a row stand for one, so 'It''s' gives It's; a single one ends the
            // piece.
            if (Peek(1) == '\'') {
              FToken.Text += '\'';
              FPos += 2;
              continue;
            }
            ++FPos;
            break;
          }
          FToken.Text += FText[FPos++];
        }
      } else if (Peek() == '#') {
        ++FPos;
        unsigned Code = 0;
        size_t Digits = 0;
        // Taking four digits at most keeps Code below 10000, so it cannot overflow before the
        // check against 255.
        while (std::isdigit(static_cast<unsigned char>(Peek())) && Digits < 4) {
          Code = Code * 10 + static_cast<unsigned>(Peek() - '0');
          ++FPos;
          ++Digits;
        }
        if (Digits == 0 || Code > 255) Fail("Syntax error: invalid character code", FLine);
        FToken.Text += static_cast<char>(Code);
      } else {
        return;
      }
    }
  }

  void ReadBinary() {
    ++FPos;
    FToken.Kind = tkBinary;
    // High is the first digit of a pair, or -1 between pairs. For {A7} it becomes 10, and the 7
    // then adds the byte 10 * 16 + 7 = 167. Blanks and line breaks may stand anywhere, even inside
    // a pair.
    int High = -1;
    for (;;) {
      if (FPos >= FText.size()) Fail("Syntax error: '}' expected", FLine);
      const char C = FText[FPos++];
      if (C == '}') break;
      if (C == '\n') ++FLine;
      if (static_cast<unsigned char>(C) <= ' ') continue;
      const int V = HexValue(C);
      if (V < 0) Fail("Syntax error: invalid binary data", FLine);
      if (High < 0) {
        High = V;
      } else {
        FToken.Bytes.push_back(static_cast<std::uint8_t>(High * 16 + V));
        High = -1;
      }
    }
    // An odd number of digits leaves half a byte over.
    if (High >= 0) Fail("Syntax error: invalid binary data", FLine);
  }

  const AnsiString& FText;
  size_t FPos = 0;
  int FLine = 1;
  TToken FToken;
};

// ---------------------------------------------------------------------------
// Reading

class TReadFiler : public TFiler {
 public:
  // Hands one value to the object that declares a property of this name in DefineProperties. Both
  // arguments are held by reference and must outlive the filer.
  TReadFiler(const AnsiString& Name, const TValue& Value) : FName(Name), FValue(Value) {}

  void DefineProperty(const AnsiString& Name, TReadValueProc ReadData, TWriteValueProc,
                      bool) override {
    // The first declaration that matches takes the value; later ones of the same name are passed
    // over.
    if (FFound || !SameText(Name, FName)) return;
    FFound = true;
    if (ReadData) ReadData(FValue);
  }

  void DefineBinaryProperty(const AnsiString& Name, TReadBytesProc ReadData, TWriteBytesProc,
                            bool) override {
    if (FFound || !SameText(Name, FName)) return;
    FFound = true;
    // ReadProperty catches this and reports it with the property's name and line.
    if (FValue.Kind() != TValue::vkBinary) throw EPropertyError("Invalid property value");
    if (ReadData) ReadData(FValue.AsBytes());
  }

  bool Found() const { return FFound; }

 private:
  const AnsiString& FName;
  const TValue& FValue;
  bool FFound = false;
};

// Builds components from the parsed tree in a fixed order: create and read the blocks, resolve the
// references, then call Loaded. References wait because a property may name a component of a later
// block. The lists are not emptied in between, so each reader serves a single Read or ReadNew.
class TLayoutReader {
 public:
  // Root owns the components created, and its fields and methods are bound.
  explicit TLayoutReader(TComponent* Root, TFieldCheck Check = TFieldCheck::Lenient)
      : FRoot(Root), FCheck(Check) {}

  // Reads Node into Instance, which the caller has created and named.
  void Read(const TObjectNode& Node, TComponent* Instance) {
    Run([&] {
      Begin(Instance);
      ReadObject(Node, Instance);
      End(Instance);
      // By now all blocks have been created, so a field that is still empty has no component in
      // the layout.
      if (FCheck == TFieldCheck::Strict) CheckFieldsBound(Node);
    });
  }

  // Creates the component of Node's class and reads it.
  TComponent* ReadNew(const TObjectNode& Node, TComponent* Parent) {
    TComponent* C = nullptr;
    Run([&] {
      C = Create(Node, Parent);
      ReadObject(Node, C);
      End(C);
    });
    return C;
  }

 private:
  // A reference to set once all components exist. Context and line are kept for the error message,
  // as the property's node is no longer at hand by then.
  struct TFixup {
    TObject* Instance;
    const TPropInfo* Prop;
    AnsiString Target;
    AnsiString Context;
    int Line;
  };

  template <class F>
  void Run(F Body) {
    try {
      Body();
      ResolveReferences();
    } catch (...) {
      // Takes the flags off every component that was started, finished or not. None of them gets
      // its Loaded call after a failure.
      for (TComponent* C : FStarted) TStreamAccess::Clear(C, {csLoading, csReading});
      throw;
    }
    // Loaded comes last, so a component can count on its references being set and on the
    // components inside it having been read.
    for (TComponent* C : FFinished) TStreamAccess::Loaded(C);
  }

  // The class of a block: a field's class of Root's class first, as a form
  // knows the classes of its fields, then the registry.
  const TClassInfo* ClassOf(const TObjectNode& Node) const {
    if (FRoot)
      if (const TClassInfo* Class = FRoot->ClassType().FindFieldClass(Node.ClassName)) return Class;
    return FindClass(Node.ClassName);
  }

  // Creates the component of Node's class, owned by Root, named, with its
  // parent component set.
  TComponent* Create(const TObjectNode& Node, TComponent* Parent) {
    const TClassInfo* Class = ClassOf(Node);
    if (!Class)
      throw EClassNotFound(
          Format("Class %s not found (line %d)", Node.ClassName.c_str(), Node.Line));
    // In strict mode a named block without a field in Root's class is refused before anything is
    // created for it. Blocks without a name pass.
    if (FCheck == TFieldCheck::Strict && !Node.Name.empty() &&
        !FRoot->ClassType().FindField(Node.Name))
      Fail(Format("Error reading %s: %s has no field %s for it", Node.Name.c_str(),
                  FRoot->ClassName().c_str(), Node.Name.c_str()),
           Node.Line);
    if (!Class->Creatable())
      Fail(Format("Error reading %s: Cannot create an instance of %s", Node.Name.c_str(),
                  Node.ClassName.c_str()),
           Node.Line);
    TComponent* C = Class->Create(FRoot);
    FStarted.push_back(C);
    // Set before the name and the parent, so that both steps find the component loading. It is
    // already in FStarted, so a failure from here on clears the flags again.
    TStreamAccess::Set(C, {csLoading, csReading});
    try {
      C->SetName(Node.Name);
    } catch (const EComponentError& E) {
      Fail(Format("Error reading %s: %s", Node.Name.c_str(), E.Message().c_str()), Node.Line);
    }
    if (FRoot && C->Owner() == FRoot && !Node.Name.empty()) {
      const TFieldInfo* Field = FRoot->ClassType().FindField(Node.Name);
      // Once the component is named, the field of that name must hold it. A field that holds
      // anything else, or nothing, is reported as a mismatch of classes.
      if (Field && Field->Get(FRoot) != C)
        Fail(Format("Error reading %s: Field %s is not of class %s", Node.Name.c_str(),
                    Node.Name.c_str(), Node.ClassName.c_str()),
             Node.Line);
    }
    // Ownership is flat while parents nest: each component created here gets Root as its owner,
    // but its parent is the component of the enclosing block, or the one given to ReadNew.
    C->SetParentComponent(Parent);
    return C;
  }

  void Begin(TComponent* C) {
    if (std::find(FStarted.begin(), FStarted.end(), C) == FStarted.end()) FStarted.push_back(C);
    TStreamAccess::Set(C, {csLoading, csReading});
  }

  void End(TComponent* C) {
    // Only csReading ends here. csLoading stays on while other blocks are read and references are
    // open.
    TStreamAccess::Clear(C, {csReading});
    FFinished.push_back(C);
  }

  void ReadObject(const TObjectNode& Node, TComponent* Instance) {
    // The block's own properties come first, so its children are created inside a parent that is
    // already set up.
    for (const TPropNode& Prop : Node.Props) ReadProperty(Instance, Prop);
    for (const TObjectNode& Child : Node.Children) {
      TComponent* C = Create(Child, Instance);
      ReadObject(Child, C);
      End(C);
    }
  }

  void ReadProperty(TComponent* Component, const TPropNode& Node) {
    const AnsiString Context =
        Format("Error reading %s.%s", Component->Name().c_str(), Node.Name.c_str());
    auto Invalid = [&]() { Fail(Context + ": Invalid property value", Node.Line); };
    auto Missing = [&]() {
      Fail(Format("%s: Property %s does not exist", Context.c_str(), Node.Name.c_str()), Node.Line);
    };

    TPersistent* Object = Component;
    AnsiString Rest = Node.Name;
    // For Font.Name the part Font has to be an object property; the loop then ends with Object at
    // that font and Rest holding Name.
    for (size_t Dot; (Dot = Rest.find('.')) != AnsiString::npos;) {
      const TPropInfo* P = Object->ClassType().FindProperty(Rest.substr(0, Dot));
      if (!P || P->Kind() != pkObject) Missing();
      Object = P->GetObject(Object);
      if (!Object) Invalid();
      Rest = Rest.substr(Dot + 1);
    }

    try {
      const TPropInfo* P = Object->ClassType().FindProperty(Rest);
      // The name is not published, but the object may declare it in DefineProperties, as TStrings
      // does for its lines.
      if (!P) {
        TReadFiler Filer(Rest, Node.Value);
        Object->DefineProperties(Filer);
        if (!Filer.Found()) Missing();
        return;
      }
      switch (P->Kind()) {
        case pkObject:
          Invalid();
          return;
        case pkComponent:
          if (Node.Value.Kind() != TValue::vkIdent) Invalid();
          // nil can be set at once. Any other name may belong to a component not yet created, so
          // it waits in FFixups.
          if (SameText(Node.Value.AsString(), "nil")) {
            if (!P->SetComponent(Object, nullptr)) Invalid();
          } else {
            FFixups.push_back({Object, P, Node.Value.AsString(), Context, Node.Line});
          }
          return;
        case pkEvent: {
          if (Node.Value.Kind() != TValue::vkIdent) Invalid();
          // Handlers are looked up in Root's class, whichever component has the event, and bound
          // to Root. An unknown method name is an error, not an empty event.
          const TMethodInfo* Method =
              FRoot ? FRoot->ClassType().FindMethod(Node.Value.AsString()) : nullptr;
          if (!Method || !P->SetEvent(Object, Method->Bind(FRoot))) Invalid();
          return;
        }
        default:
          P->SetValue(Object, Node.Value);
      }
    } catch (const EReadError&) {
      // Invalid and Missing have already put in the context and the line; the last handler would
      // add them a second time.
      throw;
    } catch (const EPropertyError&) {
      Invalid();
    } catch (const Exception& E) {
      Fail(Context + ": " + E.Message(), Node.Line);
    }
  }

  // A reference may carry the root's name: with a Root called Form1, both Edit1 and Form1.Edit1
  // find Edit1, and Form1 is Root itself. Any other name before the dot finds nothing.
  TComponent* FindByName(const AnsiString& Name) const {
    AnsiString Local = Name;
    const size_t Dot = Name.find('.');
    if (Dot != AnsiString::npos) {
      if (!SameText(Name.substr(0, Dot), FRoot->Name())) return nullptr;
      Local = Name.substr(Dot + 1);
    }
    if (SameText(Local, FRoot->Name())) return FRoot;
    return FRoot->FindComponent(Local);
  }

  void ResolveReferences() {
    for (const TFixup& F : FFixups) {
      // An unknown name and a target that the property refuses give the same error.
      TComponent* Target = FindByName(F.Target);
      if (!Target || !F.Prop->SetComponent(F.Instance, Target))
        Fail(F.Context + ": Invalid property value", F.Line);
    }
  }

  // Every field of Root's class (and of its ancestors) has its component.
  void CheckFieldsBound(const TObjectNode& Node) const {
    for (const TClassInfo* C = &FRoot->ClassType(); C; C = C->Parent())
      for (const auto& Field : C->Fields())
        if (!Field->Get(FRoot))
          Fail(Format("Error reading %s: the layout has no component %s for the field %s.%s",
                      FRoot->Name().c_str(), Field->Name().c_str(), FRoot->ClassName().c_str(),
                      Field->Name().c_str()),
               Node.Line);
  }

  TComponent* FRoot;
  TFieldCheck FCheck;
  std::vector<TComponent*> FStarted;
  std::vector<TComponent*> FFinished;  // children before their parents
  std::vector<TFixup> FFixups;
};

// Numbers the name when another component of Root's owner has it: with Form1 and Form1_1 taken,
// Form1 becomes Form1_2. Root does not stand in its own way, and without an owner the name is
// kept.
AnsiString UniqueName(TComponent* Root, const AnsiString& Name) {
  TComponent* Owner = Root->Owner();
  auto Taken = [&](const AnsiString& N) {
    TComponent* Other = Owner ? Owner->FindComponent(N) : nullptr;
    return Other && Other != Root;
  };
  if (!Taken(Name)) return Name;
  for (int I = 1;; ++I) {
    AnsiString Candidate = Format("%s_%d", Name.c_str(), I);
    if (!Taken(Candidate)) return Candidate;
  }
}

// ---------------------------------------------------------------------------
// Writing

constexpr size_t LineWidth = 64;

AnsiString Spaces(int N) { return AnsiString(static_cast<size_t>(N), ' '); }

// Pieces of at most LineWidth characters of quoted text and #nn codes.
std::vector<AnsiString> QuotePieces(const AnsiString& S) {
  std::vector<AnsiString> Pieces;
  AnsiString Piece;
  // Whether Piece is inside quotes at the moment. The text It's followed by a carriage return
  // gives 'It''s'#13, with the quotes closed before the code.
  bool Quoted = false;
  auto Close = [&] {
    if (Quoted) Piece += '\'';
    Pieces.push_back(Piece);
    Piece.clear();
    Quoted = false;
  };
  for (char C : S) {
    const auto B = static_cast<unsigned char>(C);
    const bool Printable = B >= 32 && B <= 126;
    const AnsiString Atom =
        Printable ? (C == '\'' ? AnsiString("''") : AnsiString(1, C)) : "#" + std::to_string(B);
    // The 2 leaves room for a quote before the atom and one to close the piece. Plain text breaks
    // after 61 characters: with the opening quote that is 62, and 62 + 1 + 2 is over 64. Atoms are
    // added whole, so a doubled quote or a code is never split.
    if (!Piece.empty() && Piece.size() + Atom.size() + 2 > LineWidth) Close();
    if (Printable != Quoted) {
      Piece += '\'';
      Quoted = Printable;
    }
    Piece += Atom;
  }
  // An empty string still gives one piece, '', as the property would otherwise be written without
  // a value.
  if (!Piece.empty() || Pieces.empty()) {
    if (Piece.empty()) Piece = "''";
    Close();
  }
  return Pieces;
}

// Puts 32 bytes, so 64 digits, on a line and starts each line with its own line break. Without
// bytes the result is empty and the value is written as {}.
AnsiString HexLines(const TBytes& Bytes, int Indent) {
  static const char Hex[] = "0123456789ABCDEF";
  AnsiString Out;
  for (size_t I = 0; I < Bytes.size(); ++I) {
    if (I % (LineWidth / 2) == 0) Out += "\n" + Spaces(Indent);
    Out += Hex[Bytes[I] >> 4];
    Out += Hex[Bytes[I] & 0xF];
  }
  return Out;
}

class TLayoutWriter;

// The counterpart of TReadFiler: writes what an object declares in DefineProperties. The prefix
// leads to nested objects, so the lines of a string list in a property Items are stored as
// Items.Strings.
class TWriteFiler : public TFiler {
 public:
  TWriteFiler(TLayoutWriter& Writer, const AnsiString& Prefix, int Indent)
      : FWriter(Writer), FPrefix(Prefix), FIndent(Indent) {}
  void DefineProperty(const AnsiString& Name, TReadValueProc, TWriteValueProc WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const AnsiString& Name, TReadBytesProc, TWriteBytesProc WriteData,
                            bool HasData) override;

 private:
  TLayoutWriter& FWriter;
  AnsiString FPrefix;
  int FIndent;
};

// Appends blocks to FOut as it walks down the components. Root is the point from which references
// are named and need not be the component being written.
class TLayoutWriter {
 public:
  explicit TLayoutWriter(TComponent* Root) : FRoot(Root) {}

  void WriteComponent(TComponent* C, int Indent) {
    TStreamAccess::Set(C, {csWriting});
    // Clears the flag on an error too, for instance when WriteValue finds a property without a
    // value.
    const TScopeExit Written([C] { TStreamAccess::Clear(C, {csWriting}); });
    FOut += Spaces(Indent) + "object ";
    if (!C->Name().empty()) FOut += C->Name() + ": ";
    FOut += C->ClassName() + "\n";
    WriteProperties(C, "", Indent + 2);
    C->GetChildren([&](TComponent* Child) { WriteComponent(Child, Indent + 2); }, FRoot);
    FOut += Spaces(Indent) + "end\n";
  }

  void WriteProperties(TPersistent* Object, const AnsiString& Prefix, int Indent) {
    for (const auto& P : Object->ClassType().Properties()) {
      if (!P->IsStored(Object)) continue;
      const AnsiString Name = Prefix + P->Name();
      switch (P->Kind()) {
        case pkObject:
          // A nested object gets no block of its own. Its properties go into the same block under
          // a longer prefix, as in Font.Name, which ReadProperty follows back to the object.
          WriteProperties(P->GetObject(Object), Name + ".", Indent);
          break;
        case pkComponent: {
          const AnsiString Ref = ReferenceName(P->GetComponent(Object));
          // A reference to nothing or to a component without a name is left out, as there is no
          // name to find it by.
          if (!Ref.empty()) WriteValue(Name, TValue::Ident(Ref), Indent);
          break;
        }
        case pkEvent:
          WriteValue(Name, TValue::Ident(P->GetMethodName(Object)), Indent);
          break;
        default:
          WriteValue(Name, P->GetValue(Object), Indent);
      }
    }
    TWriteFiler Filer(*this, Prefix, Indent);
    Object->DefineProperties(Filer);
  }

  void WriteValue(const AnsiString& Name, const TValue& Value, int Indent) {
    FOut += Spaces(Indent) + Name + " =";
    switch (Value.Kind()) {
      case TValue::vkInteger:
        FOut += " " + IntToStr(Value.AsInteger());
        break;
      case TValue::vkIdent:
        FOut += " " + Value.AsString();
        break;
      case TValue::vkString: {
        const auto Pieces = QuotePieces(Value.AsString());
        if (Pieces.size() == 1) {
          FOut += " " + Pieces.front();
        } else {
          // Each piece gets its own line, and all but the last are followed by the '+' that
          // ParseString joins them with.
          for (size_t I = 0; I < Pieces.size(); ++I)
            FOut += "\n" + Spaces(Indent + 2) + Pieces[I] + (I + 1 < Pieces.size() ? " +" : "");
        }
        break;
      }
      case TValue::vkSet: {
        FOut += " [";
        for (size_t I = 0; I < Value.AsItems().size(); ++I)
          FOut += (I ? ", " : "") + Value.AsItems()[I];
        FOut += "]";
        break;
      }
      case TValue::vkBinary:
        FOut += " {" + HexLines(Value.AsBytes(), Indent + 2) + "}";
        break;
      case TValue::vkList: {
        FOut += " (";
        for (const AnsiString& Item : Value.AsItems()) {
          const auto Pieces = QuotePieces(Item);
          // A '+' stands only between pieces of the same item. The next item starts without one,
          // which is how ParseValue tells the two apart.
          for (size_t I = 0; I < Pieces.size(); ++I)
            FOut += "\n" + Spaces(Indent + 2) + Pieces[I] + (I + 1 < Pieces.size() ? " +" : "");
        }
        FOut += ")";
        break;
      }
      case TValue::vkNone:
        // A property with nothing behind its '=' could not be parsed again, so writing stops here.
        throw EWriteError(Format("Property %s has no value to store", Name.c_str()));
    }
    FOut += "\n";
  }

  const AnsiString& Text() const { return FOut; }

 private:
  // The bare name does for Root and for what it owns. A component of another owner gets that
  // owner's name in front, as in Form2.Edit1.
  AnsiString ReferenceName(TComponent* C) const {
    if (!C) return {};
    if (C == FRoot || C->Owner() == FRoot || !C->Owner()) return C->Name();
    return C->Owner()->Name() + "." + C->Name();
  }

  TComponent* FRoot;
  AnsiString FOut;
};

void TWriteFiler::DefineProperty(const AnsiString& Name, TReadValueProc, TWriteValueProc WriteData,
                                 bool HasData) {
  // WriteData is called only when there is something to store, so an object does not build a value
  // that would be dropped.
  if (HasData && WriteData) FWriter.WriteValue(FPrefix + Name, WriteData(), FIndent);
}

void TWriteFiler::DefineBinaryProperty(const AnsiString& Name, TReadBytesProc,
                                       TWriteBytesProc WriteData, bool HasData) {
  if (HasData && WriteData)
    FWriter.WriteValue(FPrefix + Name, TValue::Binary(WriteData()), FIndent);
}

std::map<AnsiString, const char*>& Layouts() {
  // Kept inside the function so that it exists at the first RegisterLayout, even one made by
  // another file's start-up code. It holds pointers, not copies, so the texts must stay in place
  // as long as they can be looked up.
  static std::map<AnsiString, const char*> Registry;
  return Registry;
}

}  // namespace

void ReadComponentRes(const AnsiString& LayoutText, TComponent* Root, TFieldCheck Check) {
  // The whole text is parsed first, so a syntax error leaves Root untouched.
  const TObjectNode Node = TParser(LayoutText).ParseRoot();
  if (!Node.Name.empty() && !SameText(Node.Name, Root->Name())) {
    // Named while it loads, as every component of the layout is, so that a caption that
    // follows the name does not: the layout gives the caption, also an empty one.
    TStreamAccess::Set(Root, {csLoading});
    try {
      Root->SetName(UniqueName(Root, Node.Name));
    } catch (const EComponentError& E) {
      // The reader has not started on Root yet, so nothing else would take the flag off.
      TStreamAccess::Clear(Root, {csLoading});
      Fail(Format("Error reading %s: %s", Node.Name.c_str(), E.Message().c_str()), Node.Line);
    }
  }
  TLayoutReader(Root, Check).Read(Node, Root);
}

void ReadComponentRes(const char* LayoutText, TComponent* Root, TFieldCheck Check) {
  if (!LayoutText) throw EReadError("No stored layout to read");
  ReadComponentRes(AnsiString(LayoutText), Root, Check);
}

AnsiString WriteComponentRes(TComponent* Root) {
  TLayoutWriter Writer(Root);
  Writer.WriteComponent(Root, 0);
  return Writer.Text();
}

TComponent* ReadComponent(const AnsiString& Text, TComponent* Owner, TComponent* Parent) {
  const TObjectNode Node = TParser(Text).ParseRoot();
  // The owner acts as the root: its class supplies the fields and event methods, and references
  // are looked up among its components.
  if (Owner) return TLayoutReader(Owner).ReadNew(Node, Parent);
  // Without an owner the new component owns what its block creates.
  const TClassInfo* Class = FindClass(Node.ClassName);
  if (!Class)
    throw EClassNotFound(Format("Class %s not found (line %d)", Node.ClassName.c_str(), Node.Line));
  TComponent* C = Class->Create(nullptr);
  try {
    C->SetName(Node.Name);
    C->SetParentComponent(Parent);
    TLayoutReader(C).Read(Node, C);
  } catch (...) {
    // The component has no owner and the caller never receives it, so it has to be deleted here.
    delete C;
    throw;
  }
  return C;
}

AnsiString WriteComponent(TComponent* Instance) {
  // References are named from the owner's point of view, which is how ReadComponent looks them up
  // when given that owner. An instance without an owner is its own root.
  TLayoutWriter Writer(Instance->Owner() ? Instance->Owner() : Instance);
  Writer.WriteComponent(Instance, 0);
  return Writer.Text();
}

void RegisterLayout(const AnsiString& ClassName, const char* LayoutText) {
  // Registering a class again replaces its text.
  Layouts()[ClassName] = LayoutText;
}

const char* FindLayout(const AnsiString& ClassName) {
  auto It = Layouts().find(ClassName);
  // The null given for an unregistered class can go straight to ReadComponentRes, which raises
  // EReadError for it.
  return It == Layouts().end() ? nullptr : It->second;
}
