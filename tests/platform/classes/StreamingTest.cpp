/*
 * Checks that component layouts, the text form of a tree of objects, are read into live components
 * and written back unchanged. Small item and form classes describe their properties, fields and
 * methods in class information. The reader uses it to create objects by class name and call their
 * setters, and the writer uses it to leave out values equal to a default. The setters count into
 * one global log, from which the tests learn when values arrive relative to loading, parenting and
 * the Loaded calls. The fixture registers the classes and clears that log before a test's body
 * runs, and one sample layout serves as input for reading and as the expected output of writing.
 */
#include "platform/classes/Streaming.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/Lists.h"
#include "platform/rtl/SysUtils.h"

namespace {

// The order of the names matters: RegisterEnum is given them as a plain list, so that list has to
// follow the enumerators from 0 upwards.
enum TTestAlign { taNone, taTop, taClient };
enum TTestOption { toA, toB, toC };
using TTestOptions = TSet<TTestOption>;
// The fixed 32-bit base lets a value without an enumerator, such as 16, be held and compared like
// the named ones.
enum TTestColor : std::int32_t {
  tcBlack = 0,
  tcRed = 0xFF,
  // 0x8000000F is too large for a signed 32-bit integer, so the cast turns it into -2147483633.
  // That negative number is the one a layout must use when it gives this colour by number.
  tcFace = static_cast<std::int32_t>(0x8000000F)
};

// What the setters saw while a layout was read.
struct TReadLog {
  // Counts setter calls on fonts and items alike. The two counts below come from items alone,
  // since a font has no loading state or parent to look at.
  int Sets = 0;
  int SetsOutsideLoading = 0;
  int SetsWithoutParent = 0;
  std::vector<std::string> Loaded;
  // The value of Sets at the moment of each Loaded call, in step with the names in Loaded. An
  // entry smaller than the final total would mean that a setter ran after that call.
  std::vector<int> SetsAtLoaded;
};
// Shared by the whole file because the reader creates the nested items itself, which leaves a test
// no chance to hand them a log. A test that reads twice has to reset it if it wants separate
// counts.
TReadLog Log;

class TTestFont : public TPersistent {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  const AnsiString& Name() const { return FName; }
  void SetName(const AnsiString& V) { FName = V, ++Log.Sets; }
  int Size() const { return FSize; }
  void SetSize(int V) { FSize = V, ++Log.Sets; }
  TTestColor Color() const { return FColor; }
  void SetColor(TTestColor V) { FColor = V, ++Log.Sets; }

 private:
  AnsiString FName = "Sans";
  int FSize = 8;
  TTestColor FColor = tcBlack;
};

// The defaults given here repeat the initial values of the fields. They have to agree: the writer
// leaves out a value equal to its default, and a new font then supplies that value from its
// initialiser when the layout is read.
const TClassInfo& TTestFont::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TTestFont>("TTestFont", &TPersistent::StaticClass())
          .Property("Name", &TTestFont::Name, &TTestFont::SetName, Default("Sans"))
          .Property("Size", &TTestFont::Size, &TTestFont::SetSize, Default(8))
          .Property("Color", &TTestFont::Color, &TTestFont::SetColor, Default(tcBlack))
          .Build();
  return Info;
}

// Binary data stored through DefineProperties, as a picture stores its pixels.
class TTestData : public TPersistent {
 public:
  // One function serves both directions: the first lambda takes the bytes read, the second
  // supplies the bytes to write, and the final flag says whether there is anything to write. Empty
  // data therefore leaves no entry in a layout. The name is relative to this object, so an item's
  // layout shows it as Data.Data.
  void DefineProperties(TFiler& Filer) override {
    Filer.DefineBinaryProperty(
        "Data", [this](const TBytes& B) { Bytes = B; }, [this] { return Bytes; }, !Bytes.empty());
  }
  TBytes Bytes;
};

// The component the layouts are made of. Its setters go through Touch, which records the
// circumstances of the call. Owner and parent are separate: the form owns items at every depth,
// while FParent tells in which block an item stands.
class TTestItem : public TComponent {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
  using TComponent::TComponent;

  int Left() const { return FLeft; }
  void SetLeft(int V) { FLeft = V, Touch(); }
  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& V) { FCaption = V, Touch(); }
  TTestAlign Align() const { return FAlign; }
  void SetAlign(TTestAlign V) { FAlign = V, Touch(); }
  TTestOptions Options() const { return FOptions; }
  void SetOptions(TTestOptions V) { FOptions = V, Touch(); }
  TTestColor Color() const { return FColor; }
  void SetColor(TTestColor V) { FColor = V, Touch(); }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool V) { FEnabled = V, Touch(); }
  int Secret() const { return FSecret; }
  void SetSecret(int V) { FSecret = V, Touch(); }
  TTestFont* Font() const { return FFont.get(); }
  TStringList* Lines() const { return FLines.get(); }
  TTestData* Data() const { return FData.get(); }
  TTestItem* Buddy() const { return FBuddy; }
  void SetBuddy(TTestItem* V) { FBuddy = V, Touch(); }
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& V) { FOnClick = V, Touch(); }

  // A parent that is not a TTestItem becomes null through the cast, and Touch would then count
  // later sets on an owned item as made without a parent.
  void SetParentComponent(TComponent* Value) override { FParent = dynamic_cast<TTestItem*>(Value); }
  TComponent* GetParentComponent() const override { return FParent; }
  bool HasParent() const override { return true; }
  // Root owns the nested items whatever their depth, so the children of this item are found by
  // filtering Root's components by parent. For Item1 in the sample that yields Inner, although
  // Inner is owned by the form. Without the filter an item would be written in the wrong block.
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override {
    TComponent::GetChildren(Proc, Root);
    for (int I = 0; I < Root->ComponentCount(); ++I)
      if (Root->Components(I)->GetParentComponent() == this) Proc(Root->Components(I));
  }

 protected:
  void Loaded() override {
    TComponent::Loaded();
    Log.Loaded.push_back(Name());
    Log.SetsAtLoaded.push_back(Log.Sets);
  }

 private:
  void Touch() {
    ++Log.Sets;
    // Values from a layout must arrive while csLoading is set; a call made from ordinary code is
    // counted here.
    if (!ComponentState().Contains(csLoading)) ++Log.SetsOutsideLoading;
    // The outermost form is built without an owner and rightly has no parent, so the owner test
    // keeps it out of this count.
    if (Owner() && !FParent) ++Log.SetsWithoutParent;
  }

  int FLeft = 0;
  AnsiString FCaption;
  TTestAlign FAlign = taNone;
  // Starts with toA, as the registered default does. An empty set thus differs from the default
  // and has to be stored, as Options = [] in the sample shows.
  TTestOptions FOptions{toA};
  TTestColor FColor = tcFace;
  bool FEnabled = true;
  int FSecret = 0;
  std::unique_ptr<TTestFont> FFont = std::make_unique<TTestFont>();
  std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
  std::unique_ptr<TTestData> FData = std::make_unique<TTestData>();
  TTestItem* FBuddy = nullptr;
  TNotifyEvent FOnClick;
  TTestItem* FParent = nullptr;
};

const TClassInfo& TTestItem::StaticClass() {
  // The initialiser of a local static runs once, so the names are registered a single time, and
  // before the class information below is first built.
  static const bool NamesRegistered = [] {
    RegisterEnum<TTestAlign>({"taNone", "taTop", "taClient"});
    RegisterEnum<TTestOption>({"toA", "toB", "toC"});
    RegisterIdents<TTestColor>({{"tcBlack", 0}, {"tcRed", 0xFF}, {"tcFace", 0x8000000F}});
    return true;
  }();
  (void)NamesRegistered;
  using T = TTestItem;
  // The order of the Property calls is the order in which the sample layout lists an item's
  // values. Caption has no default and is stored even when empty. Font, Lines and Data have no
  // setter: the item keeps its own objects, and the reader fills them in place through names such
  // as Font.Name. Secret is declared but unpublished, so a layout cannot name it on a plain item.
  static const TClassInfo Info =
      TClassBuilder<T>("TTestItem", &TComponent::StaticClass())
          .Creatable()
          .Property("Left", &T::Left, &T::SetLeft, Default(0))
          .Property("Caption", &T::Caption, &T::SetCaption)
          .Property("Align", &T::Align, &T::SetAlign, Default(taNone))
          .Property("Options", &T::Options, &T::SetOptions, Default(TTestOptions{toA}))
          .Property("Color", &T::Color, &T::SetColor, Default(tcFace))
          .Property("Enabled", &T::Enabled, &T::SetEnabled, Default(true))
          .Property("Secret", &T::Secret, &T::SetSecret, Default(0), Unpublished)
          .Property("Font", &T::Font, nullptr)
          .Property("Lines", &T::Lines, nullptr)
          .Property("Data", &T::Data, nullptr)
          .Property("Buddy", &T::Buddy, &T::SetBuddy)
          .Property("OnClick", &T::OnClick, &T::SetOnClick)
          .Build();
  return Info;
}

class TTestForm : public TTestItem {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
  using TTestItem::TTestItem;

  TTestItem* Item1 = nullptr;
  TTestItem* Item2 = nullptr;
  std::vector<TObject*> Clicks;

  void ItemClick(TObject* Sender) { Clicks.push_back(Sender); }
  // Takes an extra int, so it does not fit OnClick. It is published so that a layout can name a
  // method that exists but has the wrong parameters.
  void Moved(TObject*, int) {}
};

const TClassInfo& TTestForm::StaticClass() {
  // Publishing Secret again makes it readable and writable in layouts of the form, with 7 as its
  // default. It also moves to the form's own properties, which is why the sample stores it after
  // Font.Color although the item class lists it before Font. The two fields are filled with the
  // components that bear their names.
  static const TClassInfo Info = TClassBuilder<TTestForm>("TTestForm", &TTestItem::StaticClass())
                                     .Creatable()
                                     .Publish("Secret", Default(7))
                                     .Field("Item1", &TTestForm::Item1)
                                     .Field("Item2", &TTestForm::Item2)
                                     .Method("ItemClick", &TTestForm::ItemClick)
                                     .Method("Moved", &TTestForm::Moved)
                                     .Build();
  return Info;
}

// As the writer stores it.
const char* const FormText = R"(object Form1: TTestForm
  Caption = 'Main'
  Font.Name = 'MS Sans Serif'
  Font.Color = tcRed
  Secret = 3
  object Item1: TTestItem
    Left = -5
    Caption = 'It''s'#13#10'two lines'
    Align = taClient
    Options = [toB, toC]
    Color = 16
    Enabled = False
    Lines.Strings = (
      'first'
      ''
      'third')
    Data.Data = {
      00017FFF}
    Buddy = Item2
    OnClick = ItemClick
    object Inner: TTestItem
      Caption = ''
      Options = []
      Buddy = Form1
    end
  end
  object Item2: TTestItem
    Caption = 'B'
    Buddy = Item1
    OnClick = ItemClick
  end
end
)";

class StreamingTest : public testing::Test {
 protected:
  void SetUp() override {
    // The reader finds classes by the name in an object line, so both must be registered before a
    // read. This runs again for each test, hence registering the same class repeatedly has to be
    // harmless.
    RegisterClasses({&TTestItem::StaticClass(), &TTestForm::StaticClass()});
    Log = TReadLog();
  }

  std::unique_ptr<TTestForm> Read(const AnsiString& Text) {
    auto Form = std::make_unique<TTestForm>(nullptr);
    ReadComponentRes(Text, Form.get());
    return Form;
  }

  // Reads Text into a fresh form and gives the error message.
  template <class E>
  AnsiString ErrorOf(const AnsiString& Text) {
    // The form lives outside the try block so that the handler can still examine the components a
    // failed read left in it.
    TTestForm Form(nullptr);
    try {
      ReadComponentRes(Text, &Form);
    } catch (const E& Error) {
      // A read that fails midway must still end the loading state. A component left with csLoading
      // would go on behaving as if its layout were being read.
      for (int I = 0; I < Form.ComponentCount(); ++I)
        EXPECT_FALSE(Form.Components(I)->ComponentState().Contains(csLoading));
      return Error.Message();
    } catch (const Exception& Other) {
      // An exception of another type is returned as text, so the comparison in the test fails and
      // shows its message instead of the exception ending the test.
      return "other exception: " + Other.Message();
    }
    return "no error";
  }
};

TEST_F(StreamingTest, ReadingSetsPropertiesNestedObjectsAndReferences) {
  auto Form = Read(FormText);
  EXPECT_EQ(Form->Name(), "Form1");
  EXPECT_EQ(Form->Caption(), "Main");
  EXPECT_EQ(Form->Secret(), 3);
  EXPECT_EQ(Form->Font()->Name(), "MS Sans Serif");
  EXPECT_EQ(Form->Font()->Color(), tcRed);
  ASSERT_EQ(Form->ComponentCount(), 3);

  TTestItem* Item1 = Form->Item1;
  TTestItem* Item2 = Form->Item2;
  // The published field and the search by name must lead to the same object.
  ASSERT_EQ(Item1, Form->FindComponent("Item1"));
  ASSERT_EQ(Item2, Form->FindComponent("Item2"));
  auto* Inner = dynamic_cast<TTestItem*>(Form->FindComponent("Inner"));
  ASSERT_NE(Inner, nullptr);
  // Inner stands inside Item1's block, yet its owner is the form; only its parent is Item1.
  EXPECT_EQ(Inner->Owner(), Form.get());
  EXPECT_EQ(Inner->GetParentComponent(), Item1);
  EXPECT_EQ(Item1->GetParentComponent(), Form.get());

  EXPECT_EQ(Item1->Left(), -5);
  EXPECT_EQ(Item1->Caption(), "It's\r\ntwo lines");
  EXPECT_EQ(Item1->Align(), taClient);
  EXPECT_EQ(Item1->Options(), (TTestOptions{toB, toC}));
  EXPECT_EQ(Item1->Color(), static_cast<TTestColor>(16));
  EXPECT_FALSE(Item1->Enabled());
  EXPECT_EQ(Item1->Lines()->Text(), "first\r\n\r\nthird\r\n");
  EXPECT_EQ(Item1->Data()->Bytes, (TBytes{0x00, 0x01, 0x7F, 0xFF}));
  EXPECT_EQ(Item1->Buddy(), Item2);  // named before Item2 was read
  EXPECT_EQ(Item2->Buddy(), Item1);
  EXPECT_EQ(Inner->Buddy(), Form.get());
  EXPECT_TRUE(Inner->Options().Empty());
  // Inner's block does not mention Color, so the initial value of the field has to survive the
  // read.
  EXPECT_EQ(Inner->Color(), tcFace);

  EXPECT_EQ(Item1->OnClick().MethodName(), "ItemClick");
  // Calling the events shows that the method name was bound to this form's ItemClick, with the
  // sender passed through.
  Item1->OnClick()(Item1);
  Item2->OnClick()(Item2);
  EXPECT_EQ(Form->Clicks, (std::vector<TObject*>{Item1, Item2}));
}

TEST_F(StreamingTest, WritingStoresOnlyWhatDiffersFromTheDefaults) {
  // Values equal to their defaults, an identifier given as a number and a
  // colour named by a number are all read; the writer gives the stored form.
  const AnsiString Input = R"(object Form1: TTestForm
  Caption = 'Main'
  Secret = 3
  Font.Name = 'MS Sans Serif'
  Font.Size = 8
  Font.Color = 255
  object Item1: TTestItem
    Left = -5
    Caption = 'It''s'#13#10'two lines'
    Align = taClient
    Options = [toC, toB]
    Color = 16
    Enabled = False
    Lines.Strings = (
      'first' ''
      'th' + 'ird')
    Data.Data = {0001 7FFF}
    Buddy = Item2
    OnClick = ItemClick
    object Inner: TTestItem
      Left = 0
      Caption = ''
      Align = taNone
      Options = []
      Color = tcFace
      Enabled = True
      Buddy = Form1
    end
  end
  object Item2: TTestItem
    Caption = 'B'
    Buddy = Item1
    OnClick = ItemClick
  end
end
)";
  auto Form = Read(Input);
  const AnsiString Written = WriteComponentRes(Form.get());
  // The input differs from the sample in form alone: 255 comes back as tcRed, [toC, toB] in the
  // order of the enumeration, the joined strings as one, and values such as Font.Size = 8 or Left
  // = 0 disappear. Color = 16 stays a number because no identifier is registered for it.
  EXPECT_EQ(Written, FormText);

  // The stored form reads back to the same state.
  Log = TReadLog();
  auto Again = Read(Written);
  EXPECT_EQ(WriteComponentRes(Again.get()), Written);
  EXPECT_EQ(Again->Item1->Buddy(), Again->Item2);
  EXPECT_EQ(Again->Item1->Data()->Bytes, Form->Item1->Data()->Bytes);
}

TEST_F(StreamingTest, AFormAtItsDefaultsStoresOnlyPropertiesWithoutDefault) {
  TTestForm Form(nullptr);
  Form.SetName("Empty");
  // A new form holds 0 in Secret, which differs from the form's default of 7 and would be stored.
  // Setting 7 makes the line disappear from the output.
  Form.SetSecret(7);  // the form's own default
  EXPECT_EQ(WriteComponentRes(&Form), "object Empty: TTestForm\n  Caption = ''\nend\n");
}

TEST_F(StreamingTest, AnyBytesAndLongDataSurviveAsAsciiLines) {
  TTestForm Form(nullptr);
  Form.SetName("Form1");
  AnsiString AllBytes;
  // Includes the zero byte, line breaks and bytes above 127, none of which may appear raw inside a
  // quoted string of the layout.
  for (int B = 0; B < 256; ++B) AllBytes += static_cast<char>(B);
  Form.SetCaption(AllBytes + "'quoted'" + AnsiString(100, 'x'));
  Form.Lines()->Add(AllBytes);
  // The cast keeps the low eight bits, so the values wrap: 37 * 7 = 259 gives 3. As 7 and 256
  // share no factor, the first 256 steps already produce every byte value, and 300 bytes need
  // several lines.
  for (int I = 0; I < 300; ++I) Form.Data()->Bytes.push_back(static_cast<std::uint8_t>(I * 7));

  const AnsiString Text = WriteComponentRes(&Form);
  for (char C : Text) {
    const auto B = static_cast<unsigned char>(C);
    ASSERT_TRUE(C == '\n' || (B >= 32 && B <= 126)) << "byte " << int(B);
  }
  size_t Start = 0, LongestLine = 0;
  // Measures up to the line feed without counting it. Text after the last line feed would not be
  // measured.
  for (size_t End; (End = Text.find('\n', Start)) != AnsiString::npos; Start = End + 1)
    LongestLine = std::max(LongestLine, End - Start);
  EXPECT_LE(LongestLine, 80u);

  auto Back = Read(Text);
  EXPECT_EQ(Back->Caption(), Form.Caption());
  EXPECT_EQ(Back->Lines()->Strings(0), AllBytes);
  EXPECT_EQ(Back->Data()->Bytes, Form.Data()->Bytes);
}

TEST_F(StreamingTest, LoadedRunsOnceEverythingIsSetChildrenFirst) {
  auto Form = Read(FormText);
  EXPECT_EQ(Log.Loaded, (std::vector<std::string>{"Inner", "Item1", "Item2", "Form1"}));
  // Equal counts at each Loaded call prove that the setters of the whole tree had finished before
  // the first component was told, not merely those of its own block.
  for (int SetsSoFar : Log.SetsAtLoaded) EXPECT_EQ(SetsSoFar, Log.Sets);
  // Form1 accounts for 4 calls, Item1 for 8, Inner for 3 and Item2 for 3. Lines.Strings and
  // Data.Data reach no counting setter. A stored property added to the sample changes this number.
  EXPECT_EQ(Log.Sets, 18);  // one for each stored value that has a setter
  for (int I = 0; I < Form->ComponentCount(); ++I)
    EXPECT_TRUE(Form->Components(I)->ComponentState().Empty());
  EXPECT_TRUE(Form->ComponentState().Empty());
}

TEST_F(StreamingTest, PropertiesAreSetWhileLoadingAndAfterTheParent) {
  Read(FormText);
  EXPECT_EQ(Log.SetsOutsideLoading, 0);
  EXPECT_EQ(Log.SetsWithoutParent, 0);

  // Shows that the counter does react, so the zeros above mean something: this item is not being
  // loaded when its setter runs.
  TTestItem Item(nullptr);
  Item.SetLeft(1);
  EXPECT_EQ(Log.SetsOutsideLoading, 1);
}

TEST_F(StreamingTest, ReaderErrorsNameTheClassPropertyAndLine) {
  const AnsiString Head = "object Form1: TTestForm\n  object Item1: TTestItem\n";
  const AnsiString Tail = "  end\nend\n";
  struct {
    AnsiString Body;
    AnsiString Message;
  } const ReadErrors[] = {
      {"    Bogus = 1\n", "Error reading Item1.Bogus: Property Bogus does not exist (line 3)"},
      {"    Font.Bogus = 1\n",
       "Error reading Item1.Font.Bogus: Property Font.Bogus does not exist (line 3)"},
      {"    Secret = 1\n", "Error reading Item1.Secret: Property Secret does not exist (line 3)"},
      {"    OnClick = NoSuchMethod\n",
       "Error reading Item1.OnClick: Invalid property value (line 3)"},
      {"    OnClick = Moved\n", "Error reading Item1.OnClick: Invalid property value (line 3)"},
      {"    Left = 'abc'\n", "Error reading Item1.Left: Invalid property value (line 3)"},
      {"    Align = taBogus\n", "Error reading Item1.Align: Invalid property value (line 3)"},
      {"    Options = [toA, toZ]\n",
       "Error reading Item1.Options: Invalid property value (line 3)"},
      {"    Enabled = 1\n", "Error reading Item1.Enabled: Invalid property value (line 3)"},
      {"\n    Buddy = Nobody\n", "Error reading Item1.Buddy: Invalid property value (line 4)"},
      {"    Caption = 'open\n", "Syntax error: unterminated string (line 3)"},
  };
  for (const auto& C : ReadErrors) {
    SCOPED_TRACE(C.Body);
    EXPECT_EQ(ErrorOf<EReadError>(Head + C.Body + Tail), C.Message);
  }
  EXPECT_EQ(ErrorOf<EReadError>(Head), "Syntax error: 'end' expected (line 3)");
  EXPECT_EQ(ErrorOf<EClassNotFound>(Head + "    object X: TNoSuchClass\n    end\n" + Tail),
            "Class TNoSuchClass not found (line 3)");
}

TEST_F(StreamingTest, ANumberBeyondItsPropertysRangeIsADamagedLayout) {
  // The limits of a 32-bit int are tried from both sides. A value merely cut to 32 bits would pass
  // unnoticed: 4294967296 would become 0 and -4294967295 would become 1. Hexadecimal is a plain
  // number too, so $80000000 means 2147483648 and is refused, not taken as the lowest int.
  struct {
    AnsiString Line;
    AnsiString Message;  // empty: read
  } const Cases[] = {
      {"Left = 2147483647", ""},
      {"Left = -2147483648", ""},
      {"Left = $7FFFFFFF", ""},
      {"Left = 2147483648", "Error reading Item1.Left: Invalid property value (line 3)"},
      {"Left = 4294967296", "Error reading Item1.Left: Invalid property value (line 3)"},
      {"Left = -2147483649", "Error reading Item1.Left: Invalid property value (line 3)"},
      {"Left = $80000000", "Error reading Item1.Left: Invalid property value (line 3)"},
      {"Left = 999999999999999999", "Error reading Item1.Left: Invalid property value (line 3)"},
      {"Font.Size = -4294967295", "Error reading Item1.Font.Size: Invalid property value (line 3)"},
      {"Color = -2147483633", ""},  // tcFace by its number
      {"Color = 2147483663", "Error reading Item1.Color: Invalid property value (line 3)"},
      // Numbers that would not fit 64 bits, or would not once negated.
      {"Left = 1000000000000000000", "Syntax error: invalid number (line 3)"},
      {"Left = -$8000000000000000", "Syntax error: invalid number (line 3)"},
      {"Left = $10000000000000000", "Syntax error: invalid number (line 3)"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Line);
    const AnsiString Text =
        "object Form1: TTestForm\n  object Item1: TTestItem\n    " + C.Line + "\n  end\nend\n";
    EXPECT_EQ(ErrorOf<EReadError>(Text), C.Message.empty() ? "no error" : C.Message);
  }
  auto Form = Read("object Form1: TTestForm\n  Left = -2147483648\n  Color = -2147483633\nend\n");
  // Written as a difference because 2147483648 does not fit an int, so negating that literal would
  // not be an int expression.
  EXPECT_EQ(Form->Left(), -2147483647 - 1);
  EXPECT_EQ(Form->Color(), tcFace);
}

// Blocks nested Depth deep, the form's own block the first.
AnsiString Nested(int Depth) {
  AnsiString Text = "object Form1: TTestForm\n";
  for (int I = 2; I <= Depth; ++I) Text += "object P" + IntToStr(I) + ": TTestItem\n";
  for (int I = 1; I <= Depth; ++I) Text += "end\n";
  return Text;
}

TEST_F(StreamingTest, BlocksNestedDeeperThanAnyFormAreADamagedLayout) {
  auto Form = Read(Nested(256));
  // The form itself is the first of the 256 levels, which leaves 255 components for it to own.
  ASSERT_EQ(Form->ComponentCount(), 255);
  EXPECT_EQ(Form->FindComponent("P256")->GetParentComponent(), Form->FindComponent("P255"));

  // 257 is the first depth refused. With 30000 the same error at the same block shows that the
  // reader stops at the limit instead of descending further.
  for (int Depth : {257, 30000}) {
    SCOPED_TRACE(Depth);
    EXPECT_EQ(ErrorOf<EReadError>(Nested(Depth)),
              "Error reading P257: objects nested more than 256 levels deep (line 257)");
    TTestForm Owner(nullptr);
    EXPECT_THROW(ReadComponent(Nested(Depth), &Owner, &Owner), EReadError);
    // The 256 blocks accepted before the error must not stay behind in the owner.
    EXPECT_EQ(Owner.ComponentCount(), 0);
  }
}

TEST_F(StreamingTest, OneComponentIsWrittenAndReadOnItsOwn) {
  auto Form = Read(FormText);
  const AnsiString Block = WriteComponent(Form->Item2);
  EXPECT_EQ(
      Block,
      "object Item2: TTestItem\n  Caption = 'B'\n  Buddy = Item1\n  OnClick = ItemClick\nend\n");

  TTestForm Other(nullptr);
  Other.SetName("Other");
  // Created by hand before the read, since the block refers to Item1 without containing it. The
  // name is looked up among the components of Other, not in the form the block was written from.
  auto* Item1 = new TTestItem(&Other);
  Item1->SetName("Item1");
  TComponent* Copy = ReadComponent(Block, &Other, &Other);
  // Reading a single block also fills the owner's published field of that name.
  EXPECT_EQ(Other.Item2, Copy);
  EXPECT_EQ(Other.Item2->Buddy(), Item1);
  EXPECT_EQ(Copy->GetParentComponent(), &Other);
  EXPECT_EQ(WriteComponent(Copy), Block);
}

TEST_F(StreamingTest, LayoutsAreFoundByClassName) {
  RegisterLayout("TTestForm", FormText);
  EXPECT_EQ(FindLayout("TTestForm"), FormText);
  EXPECT_EQ(FindLayout("TOtherForm"), nullptr);
  TTestForm Form(nullptr);
  ReadComponentRes(FindLayout("TTestForm"), &Form);
  EXPECT_EQ(Form.Item2->Caption(), "B");
  // An unknown class gives a null layout, and reading that must raise the reader's own exception.
  EXPECT_THROW(ReadComponentRes(FindLayout("TOtherForm"), &Form), EReadError);
}

}  // namespace
