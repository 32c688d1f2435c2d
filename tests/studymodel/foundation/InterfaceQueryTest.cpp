/*
 * Tests how objects answer QueryInterface: the caller packs the address of a shared_ptr into a
 * boost::any, and the object fills that pointer if its own list names the interface. Small classes
 * stand for the two inheritance shapes, one with a shared virtual IQRDUnknown and one with an
 * IQRDUnknown part in each interface. The tests follow the returned pointer, the owner count and
 * the untouched state after a refusal, then repeat the main checks on the solver face and body.
 */
#include <gtest/gtest.h>

#include <boost/any.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <memory>

#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CSolverBody.h"
#include "foundation/CSolverFace.h"

namespace {

// Interfaces of the feature kind: each derives virtually from its parent and
// from IQRDUnknown.
class IQRDParent : public virtual IQRDUnknown {
public:
    virtual int ParentOp() = 0;
};
// IQRDUnknown is named again beside the parent, but as a virtual base it still exists once in the
// object, so converting to it is not ambiguous.
class IQRDChild : public virtual IQRDParent, public virtual IQRDUnknown {
public:
    virtual int ChildOp() = 0;
};
class IQRDSide : public virtual IQRDUnknown {
public:
    virtual int SideOp() = 0;
};

// Raised by the CTwoFaced destructor. Other tests destroy such objects too, so a test that reads
// the count must set it to 0 first.
int g_destroyed = 0;

// Answers IQRDChild then IQRDSide; it derives from IQRDParent without listing it.
class CTwoFaced : public IQRDChild, public IQRDSide, public CQRDAPIBaseClass<CTwoFaced> {
public:
    ~CTwoFaced() override { ++g_destroyed; }
    int QueryInterface(boost::any& request) override {
        // The template list alone decides what is answered. Inheriting from IQRDParent does not
        // make that interface available.
        return AnswerQuery<IQRDChild, IQRDSide>(this, request);
    }
    int ParentOp() override { return 1; }
    int ChildOp() override { return 2; }
    int SideOp() override { return 3; }
};

// Interfaces of the database kind: each carries its own IQRDUnknown part.
class IQRDItem : public IQRDUnknown {
public:
    virtual int ItemOp() = 0;
};
class IQRDMedia : public IQRDUnknown {
public:
    virtual int MediaOp() = 0;
};

// The two IQRDUnknown parts sit at different addresses, but this one override serves both, so a
// query through either interface reaches the same list.
class CItem : public IQRDItem, public IQRDMedia, public CQRDAPIBaseClass<CItem> {
public:
    int QueryInterface(boost::any& request) override {
        return AnswerQuery<IQRDItem, IQRDMedia>(this, request);
    }
    int ItemOp() override { return 10; }
    int MediaOp() override { return 20; }
};

// Derived from a class that already owns the weak self pointer: it answers its
// own list through the inherited query, without a second shared-from-this.
class CSpecialItem : public CItem {
public:
    int QueryInterface(boost::any& request) override {
        // The shorter list replaces the inherited one: IQRDItem is still a base class but is no
        // longer answered.
        return AnswerQuery<IQRDMedia>(this, request);
    }
    int MediaOp() override { return 30; }
};

// The any holds a pointer to out, not a copy of it, so the object writes its answer straight into
// the caller's shared_ptr. Object may be a class or just an interface, since the call is virtual.
template <typename I, typename Object>
int Query(Object& object, boost::shared_ptr<I>& out) {
    boost::any request(&out);
    return object.QueryInterface(request);
}

TEST(InterfaceQuery, ListedInterfacesAreAnsweredAndShareOwnership) {
    const boost::shared_ptr<CTwoFaced> object = boost::make_shared<CTwoFaced>();
    boost::shared_ptr<IQRDChild> child;
    boost::shared_ptr<IQRDSide> side;
    EXPECT_EQ(Query(*object, child), eOK);
    EXPECT_EQ(Query(*object, side), eOK);
    ASSERT_TRUE(child && side);
    EXPECT_EQ(child.get(), static_cast<IQRDChild*>(object.get()));
    EXPECT_EQ(side.get(), static_cast<IQRDSide*>(object.get()));
    EXPECT_EQ(child->ChildOp(), 2);
    EXPECT_EQ(side->SideOp(), 3);
    // The three owners are object, child and side: the answers join the existing ownership and do
    // not start a second count.
    EXPECT_EQ(object.use_count(), 3);
}

TEST(InterfaceQuery, UnlistedOrMalformedRequestsReturnTwoAndLeaveThePointer) {
    const boost::shared_ptr<CTwoFaced> object = boost::make_shared<CTwoFaced>();
    const boost::shared_ptr<CTwoFaced> other = boost::make_shared<CTwoFaced>();
    // The pointer starts out holding another object, so a refusal that cleared it would be
    // noticed.
    boost::shared_ptr<IQRDParent> parent(other);
    boost::shared_ptr<IQRDItem> item;
    boost::shared_ptr<IQRDChild> child;
    IQRDChild* plain = nullptr;
    const boost::shared_ptr<IQRDChild>* constHolder = &child;

    // A base interface the class derives from but does not list.
    EXPECT_EQ(Query(*object, parent), eNoInterface);
    EXPECT_EQ(parent.get(), static_cast<IQRDParent*>(other.get()));
    EXPECT_EQ(Query(*object, item), eNoInterface);
    EXPECT_FALSE(item);

    // boost::any matches the exact stored type. In turn these are no value, the address of a raw
    // pointer, a shared_ptr by value, a pointer to a const shared_ptr, and an int. None is a plain
    // pointer to a shared_ptr of a listed interface.
    boost::any requests[] = {boost::any(), boost::any(&plain), boost::any(child),
                             boost::any(constHolder), boost::any(42)};
    for (boost::any& request : requests) {
        EXPECT_EQ(object->QueryInterface(request), eNoInterface) << request.type().name();
    }
    EXPECT_FALSE(child);
    EXPECT_EQ(plain, nullptr);
    EXPECT_EQ(object.use_count(), 1);
}

TEST(InterfaceQuery, NullHolderReturnsTwo) {
    const boost::shared_ptr<CTwoFaced> object = boost::make_shared<CTwoFaced>();
    // The types are right here, covering both listed interfaces and IQRDUnknown, but the address
    // is null. The query has to test it before writing through it.
    boost::any requests[] = {boost::any(static_cast<boost::shared_ptr<IQRDChild>*>(nullptr)),
                             boost::any(static_cast<boost::shared_ptr<IQRDSide>*>(nullptr)),
                             boost::any(static_cast<boost::shared_ptr<IQRDUnknown>*>(nullptr))};
    for (boost::any& request : requests)
        EXPECT_EQ(object->QueryInterface(request), eNoInterface) << request.type().name();
    EXPECT_EQ(object.use_count(), 1);
}

TEST(InterfaceQuery, UnknownComesThroughTheFirstListedInterface) {
    const boost::shared_ptr<CItem> object = boost::make_shared<CItem>();
    boost::shared_ptr<IQRDUnknown> first;
    boost::shared_ptr<IQRDUnknown> second;
    EXPECT_EQ(Query(*object, first), eOK);
    EXPECT_EQ(Query(*object, second), eOK);
    EXPECT_EQ(first, second);
    // The item has two IQRDUnknown parts; the answer is the one of IQRDItem.
    EXPECT_EQ(first.get(), static_cast<IQRDUnknown*>(static_cast<IQRDItem*>(object.get())));
    // The cast goes through a named interface because a direct conversion from CItem to
    // IQRDUnknown would be ambiguous. A stable choice lets callers compare IQRDUnknown pointers to
    // tell whether two interfaces belong to one object.
    EXPECT_NE(first.get(), static_cast<IQRDUnknown*>(static_cast<IQRDMedia*>(object.get())));

    // Asked through the other part, the answer is the same pointer.
    boost::shared_ptr<IQRDMedia> media;
    ASSERT_EQ(Query(*object, media), eOK);
    boost::shared_ptr<IQRDUnknown> third;
    EXPECT_EQ(Query(*media, third), eOK);
    EXPECT_EQ(third, first);

    // Queries from the IQRDUnknown answer lead back to the object.
    boost::shared_ptr<IQRDItem> item;
    EXPECT_EQ(Query(*first, item), eOK);
    EXPECT_EQ(item->ItemOp(), 10);
}

TEST(InterfaceQuery, DerivedClassAnswersItsOwnListOverOneWeakSelf) {
    const boost::shared_ptr<CSpecialItem> object = boost::make_shared<CSpecialItem>();
    boost::shared_ptr<IQRDMedia> media;
    boost::shared_ptr<IQRDItem> item;
    boost::shared_ptr<IQRDUnknown> unknown;
    EXPECT_EQ(Query(*object, media), eOK);
    EXPECT_EQ(media->MediaOp(), 30);
    EXPECT_EQ(Query(*object, item), eNoInterface);
    EXPECT_EQ(Query(*object, unknown), eOK);
    // With IQRDMedia now first in the list, IQRDUnknown comes from that part, whereas a plain
    // CItem answers with the one of IQRDItem.
    EXPECT_EQ(unknown.get(), static_cast<IQRDUnknown*>(static_cast<IQRDMedia*>(object.get())));
    EXPECT_EQ(object.use_count(), 3);
}

TEST(InterfaceQuery, AnswerReleasesWhatThePointerHeldAndKeepsTheObjectAlive) {
    g_destroyed = 0;
    boost::shared_ptr<CTwoFaced> previous = boost::make_shared<CTwoFaced>();
    boost::shared_ptr<IQRDSide> side(previous);
    const boost::weak_ptr<CTwoFaced> watchPrevious(previous);
    // From here side is the sole owner of the previous object, so overwriting side must destroy it
    // at once.
    previous.reset();

    boost::shared_ptr<CTwoFaced> object(new CTwoFaced);
    const boost::weak_ptr<CTwoFaced> watchObject(object);
    EXPECT_EQ(Query(*object, side), eOK);
    EXPECT_TRUE(watchPrevious.expired());
    EXPECT_EQ(g_destroyed, 1);

    // The first owner goes; the answer alone keeps the object, and deletes it.
    object.reset();
    EXPECT_FALSE(watchObject.expired());
    EXPECT_EQ(side->SideOp(), 3);
    // The object was held through IQRDSide only, yet the count reaches 2: releasing the interface
    // pointer runs the full CTwoFaced destructor.
    side.reset();
    EXPECT_TRUE(watchObject.expired());
    EXPECT_EQ(g_destroyed, 2);
}

TEST(InterfaceQuery, ObjectWithoutOwnerThrowsBadWeakPtr) {
    CTwoFaced onStack;
    boost::shared_ptr<IQRDSide> side;
    // No shared_ptr has ever owned the stack object, so its weak self pointer is empty and no
    // owning answer can be made. The throw comes before side is written.
    EXPECT_THROW(Query(onStack, side), boost::bad_weak_ptr);
    EXPECT_FALSE(side);
    // An unlisted interface is refused before the owner is looked at.
    boost::shared_ptr<IQRDItem> item;
    EXPECT_EQ(Query(onStack, item), eNoInterface);
}

TEST(InterfaceQuery, QueryInterfaceExAlwaysReturnsTwo) {
    const boost::shared_ptr<CItem> object = boost::make_shared<CItem>();
    boost::shared_ptr<IQRDItem> item;
    boost::any request(&item);
    // The request is one that QueryInterface would answer, since IQRDItem is listed. It is put to
    // each of the two interfaces, and both refuse it and leave item empty.
    EXPECT_EQ(static_cast<IQRDItem&>(*object).QueryInterfaceEx(request), eNoInterface);
    EXPECT_EQ(static_cast<IQRDMedia&>(*object).QueryInterfaceEx(request), eNoInterface);
    EXPECT_FALSE(item);
}

TEST(InterfaceQuery, SolverProxiesAnswerTheirInterfaceAndUnknownOnly) {
    const boost::shared_ptr<CSolverFace> face(new CSolverFace(7));
    const boost::shared_ptr<CSolverBody> body(
        new CSolverBody(nullptr, _GUID{}, nullptr, 1.0));
    boost::shared_ptr<IQRDSlvFace> slvFace;
    boost::shared_ptr<IQRDSlvBody> slvBody;
    boost::shared_ptr<IQRDProxyObject> proxy;
    boost::shared_ptr<IQRDUnknown> unknown;

    EXPECT_EQ(Query(*face, slvFace), eOK);
    EXPECT_EQ(slvFace.get(), static_cast<IQRDSlvFace*>(face.get()));
    EXPECT_EQ(Query(*face, slvBody), eNoInterface);
    EXPECT_EQ(Query(*face, proxy), eNoInterface);
    EXPECT_EQ(Query(*face, unknown), eOK);

    EXPECT_EQ(Query(*body, slvBody), eOK);
    EXPECT_EQ(slvBody.get(), static_cast<IQRDSlvBody*>(body.get()));
    EXPECT_EQ(Query(*body, slvFace), eNoInterface);
    // The refused query left slvFace as the face had filled it earlier.
    EXPECT_EQ(slvFace.get(), static_cast<IQRDSlvFace*>(face.get()));
    EXPECT_EQ(Query(*body, proxy), eNoInterface);
    EXPECT_FALSE(proxy);

    // any_cast throws on any other type, so this checks that the any holds an int as well as that
    // the value is 0.
    EXPECT_EQ(boost::any_cast<int>(face->GetProxiedObject()), 0);
    EXPECT_EQ(boost::any_cast<int>(body->GetProxiedObject()), 0);
}

}  // namespace
