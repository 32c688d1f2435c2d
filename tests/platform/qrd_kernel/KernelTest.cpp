/*
 * Exercises the kernel from its entry point: the system gives a service, the service a factory,
 * and the factory an object that takes a text and hands out its items through a second interface.
 * An object has to be initialised from a text before its items can be read, and errors inside the
 * text come to light when the items are asked for, not at initialisation. The last test sets one
 * failing step after another in state that outlives a call, so its fixture puts that state back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "IQRD_NearAndFarField.h"
#include "QRDKernel.h"
#include "QRDKernelTesting.h"

namespace {

using qrd_kernel_testing::Step;
using qrd_rpr::IQRD_NearAndFarField;
using qrd_rpr::SNearAndFarFieldItem;

// Walks system, service and factory without checking any of them, so it may be called only while
// those three steps work. A creation that fails comes back as an empty pointer, which the
// Step::Create case relies on.
boost::shared_ptr<IQRDKernelObject> Create(int typeCode) {
    boost::shared_ptr<IQRDObjectService> service;
    QRDInstance()->GetObjectService(service);
    boost::shared_ptr<IQRDKernelObject> object;
    service->GetObjectFactory()->CreateObject(object, typeCode);
    return object;
}

// The address of the result travels inside a boost::any, so the pointer type held there tells the
// object which interface is wanted; 0 means it was answered. A refused query records a test
// failure but still returns, with the pointer empty.
boost::shared_ptr<IQRD_NearAndFarField> FieldOf(const boost::shared_ptr<IQRDKernelObject>& object) {
    boost::shared_ptr<IQRD_NearAndFarField> field;
    boost::any request(&field);
    EXPECT_EQ(object->QueryInterface(request), 0);
    return field;
}

// The items of a text, or false when the list failed.
bool Items(const std::wstring& text, qrd_shared_array<SNearAndFarFieldItem>& items) {
    // Initialisation is expected to succeed even for a text with malformed items, because the
    // verdict on the items comes from GetItems. The result therefore speaks of the list alone.
    const auto object = Create(kQRDNearAndFarFieldObject);
    EXPECT_TRUE(object->InitFromText(kQRDInitFromText, text.c_str()));
    return FieldOf(object)->GetItems(items);
}

TEST(KernelChain, OneSystemAndServiceMakingNewObjects) {
    ASSERT_TRUE(QRDInstance());
    EXPECT_EQ(QRDInstance().get(), QRDInstance().get());
    boost::shared_ptr<IQRDObjectService> a;
    boost::shared_ptr<IQRDObjectService> b;
    QRDInstance()->GetObjectService(a);
    QRDInstance()->GetObjectService(b);
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    ASSERT_NE(a->GetObjectFactory(), nullptr);

    const auto first = Create(kQRDNearAndFarFieldObject);
    const auto second = Create(kQRDNearAndFarFieldObject);
    ASSERT_TRUE(first);
    EXPECT_NE(first.get(), second.get());
    // The factory keeps no reference to what it makes: the caller is the sole owner, and the
    // object dies with this pointer.
    EXPECT_EQ(first.use_count(), 1);
}

TEST(KernelChain, OnlyTypeCode36IsMade) {
    // 35 and 37 are the direct neighbours of 36 and -36 is its negative, so a range check or a
    // dropped sign in the factory would show here.
    for (const int code : {0, 35, 37, -36}) {
        boost::shared_ptr<IQRDObjectService> service;
        QRDInstance()->GetObjectService(service);
        boost::shared_ptr<IQRDKernelObject> object = Create(kQRDNearAndFarFieldObject);
        service->GetObjectFactory()->CreateObject(object, code);
        EXPECT_FALSE(object) << code;  // a filled pointer is emptied
    }
}

// Every interface of the object is the same object, sharing its ownership.
TEST(NearAndFarFieldObject, AnswersItsInterfaces) {
    const auto object = Create(kQRDNearAndFarFieldObject);
    const auto field = FieldOf(object);
    ASSERT_TRUE(field);
    // One reference is held by object and one by field. A count of 1 would mean that the interface
    // pointer had separate ownership and could outlive or doubly free the object.
    EXPECT_EQ(object.use_count(), 2);
    boost::shared_ptr<IQRDUnknown> viaObject;
    boost::shared_ptr<IQRDUnknown> viaField;
    boost::any first(&viaObject);
    boost::any second(&viaField);
    EXPECT_EQ(object->QueryInterface(first), 0);
    EXPECT_EQ(field->QueryInterface(second), 0);
    // Asking for IQRDUnknown through either interface must give one address, since that is how
    // callers tell whether two interfaces belong to the same object.
    EXPECT_EQ(viaObject.get(), viaField.get());
    boost::shared_ptr<IQRDSystem> wrong;
    boost::any other(&wrong);
    EXPECT_EQ(object->QueryInterface(other), 2);
    // The same request was answered by QueryInterface above, so the 2 comes from the Ex form
    // itself and not from the interface asked for.
    EXPECT_EQ(object->QueryInterfaceEx(first), 2);
}

// A refused call, whether for its init code or for a null text, must leave the object
// uninitialised, and GetItems reports that state as a failure instead of an empty list.
TEST(NearAndFarFieldObject, InitialisesOnlyFromText) {
    const auto object = Create(kQRDNearAndFarFieldObject);
    qrd_shared_array<SNearAndFarFieldItem> items;
    EXPECT_FALSE(FieldOf(object)->GetItems(items)) << "not initialised";
    EXPECT_FALSE(object->InitFromText(1, L"near,A,1"));
    EXPECT_FALSE(object->InitFromText(kQRDInitFromText, nullptr));
    EXPECT_FALSE(FieldOf(object)->GetItems(items)) << "still not initialised";
    EXPECT_TRUE(object->InitFromText(kQRDInitFromText, L"near,A,1"));
    EXPECT_TRUE(object->InitFromText(kQRDInitFromText, L"far,B,2"));
    ASSERT_TRUE(FieldOf(object)->GetItems(items));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, L"B");  // the second text replaced the first
}

TEST(NearAndFarFieldObject, ReadsWellFormedTexts) {
    // The empty text is a list of no items and succeeds, while an empty item after a semicolon is
    // malformed, as the next test shows. Numbers may lack the digit before the point or carry an
    // exponent: 1e3 gives 1000. A negative zero passes although other negative distances are
    // refused.
    const struct {
        std::wstring text;
        std::size_t count;
        int32_t kind;  // of the last item
        const wchar_t* name;
        double distance;
    } cases[] = {
        {L"", 0, 0, L"", 0},
        {L"near,A,0", 1, SNearAndFarFieldItem::kNearField, L"A", 0.0},
        {L"far,Main lobe,1e3", 1, SNearAndFarFieldItem::kFarField, L"Main lobe", 1000.0},
        {L"near,x,0.5;near,y,.5;far,\u00e9,2.25", 3, SNearAndFarFieldItem::kFarField, L"\u00e9",
         2.25},
        {L"near,A,-0", 1, SNearAndFarFieldItem::kNearField, L"A", 0.0},
    };
    for (const auto& c : cases) {
        qrd_shared_array<SNearAndFarFieldItem> items;
        ASSERT_TRUE(Items(c.text, items)) << std::string(c.text.begin(), c.text.end());
        ASSERT_EQ(items.size(), c.count);
        // Without this, c.count - 1 would wrap around for the empty list and index far outside the
        // array.
        if (c.count == 0) continue;
        const SNearAndFarFieldItem& last = items[c.count - 1];
        EXPECT_EQ(last.kind, c.kind);
        EXPECT_EQ(last.name, c.name);
        EXPECT_EQ(last.distance, c.distance);
    }
}

// A malformed item fails the list; the good items before it were appended.
TEST(NearAndFarFieldObject, RejectsMalformedItems) {
    // The rows cover an empty name, too few and too many fields, an unknown or wrongly cased kind,
    // and numbers that are negative, not finite, overflowing, hexadecimal, blank, non-ASCII or
    // surrounded by other characters.
    const struct {
        const wchar_t* item;
    } cases[] = {
        {L"near,,1"},   {L"near,A"},      {L"near,A,1,2"}, {L"mid,A,1"},      {L"Near,A,1"},
        {L"near,A,-1"}, {L"near,A,inf"},  {L"near,A,nan"}, {L"near,A, 1"},    {L"near,A,1x"},
        {L"near,A,"},   {L"near,A,0x10"}, {L""},           {L"near,A,1e999"}, {L"near,A,\u0661"},
    };
    for (const auto& c : cases) {
        qrd_shared_array<SNearAndFarFieldItem> items;
        SNearAndFarFieldItem mine;
        mine.name = L"mine";
        // An item already in the array shows that GetItems appends without clearing: after the
        // failure the array holds this one and Good, which makes 2.
        items.push_back(mine);
        const std::wstring text = std::wstring(L"far,Good,3;") + c.item;
        EXPECT_FALSE(Items(text, items)) << std::string(text.begin(), text.end());
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].name, L"mine");
        EXPECT_EQ(items[1].name, L"Good");
    }
}

// The number form does not follow the process's locale.
TEST(NearAndFarFieldObject, NumbersInTheCFormUnderADecimalCommaLocale) {
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    qrd_shared_array<SNearAndFarFieldItem> items;
    const bool dot = Items(L"near,A,0.5", items);
    // The comma stays a field separator under this locale, so the text has four fields, near, B, 0
    // and 5, and fails without adding an item.
    const bool comma = Items(L"near,B,0,5", items);
    // Restored before the checks, since a failing ASSERT leaves the function and would leave the
    // locale changed for later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_TRUE(dot);
    EXPECT_FALSE(comma);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].distance, 0.5);
}

class FailingStepTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends the test early; otherwise the failing step would stay set and
    // break the tests that follow.
    void TearDown() override { qrd_kernel_testing::SetFailingStep(Step::None); }
};

// Each step fails alone, and only while it is set.
TEST_F(FailingStepTest, EachStepFailsAlone) {
    // Setting a step replaces the one before it, so at each stage the earlier links of the chain
    // work again and can be used to reach the failing one.
    qrd_kernel_testing::SetFailingStep(Step::Instance);
    EXPECT_EQ(qrd_kernel_testing::GetFailingStep(), Step::Instance);
    EXPECT_FALSE(QRDInstance());

    qrd_kernel_testing::SetFailingStep(Step::Service);
    ASSERT_TRUE(QRDInstance());
    boost::shared_ptr<IQRDObjectService> service;
    QRDInstance()->GetObjectService(service);
    EXPECT_FALSE(service);

    qrd_kernel_testing::SetFailingStep(Step::Factory);
    QRDInstance()->GetObjectService(service);
    ASSERT_TRUE(service);
    EXPECT_EQ(service->GetObjectFactory(), nullptr);

    qrd_kernel_testing::SetFailingStep(Step::Create);
    EXPECT_FALSE(Create(kQRDNearAndFarFieldObject));

    qrd_kernel_testing::SetFailingStep(Step::Initialise);
    // Creation works while initialisation is set to fail, and the failure does no lasting harm:
    // the same object takes its text a few lines further on.
    const auto object = Create(kQRDNearAndFarFieldObject);
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->InitFromText(kQRDInitFromText, L"near,A,1"));

    qrd_kernel_testing::SetFailingStep(Step::Query);
    EXPECT_TRUE(object->InitFromText(kQRDInitFromText, L"near,A,1"));
    boost::shared_ptr<IQRD_NearAndFarField> field;
    boost::any request(&field);
    EXPECT_EQ(object->QueryInterface(request), 2);
    EXPECT_FALSE(field);
    boost::shared_ptr<IQRDKernelObject> self;
    boost::any selfRequest(&self);
    // The Query step refuses the field interface but leaves this one answered, so the 2 above is
    // not a general failure of QueryInterface.
    EXPECT_EQ(object->QueryInterface(selfRequest), 0);

    qrd_kernel_testing::SetFailingStep(Step::ItemList);
    field = FieldOf(object);
    ASSERT_TRUE(field);
    qrd_shared_array<SNearAndFarFieldItem> items;
    EXPECT_FALSE(field->GetItems(items));
    EXPECT_EQ(items.size(), 0u);

    qrd_kernel_testing::SetFailingStep(Step::None);
    // The same field pointer now yields the item, so the injected failure left the stored text
    // untouched.
    EXPECT_TRUE(field->GetItems(items));
    EXPECT_EQ(items.size(), 1u);
}

}  // namespace
