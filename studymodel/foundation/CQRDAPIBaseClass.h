#pragma once
// The one implementation of the interface query, and the weak self pointer
// through which an answer shares the object's ownership.
//
// A class lists the interfaces it answers, in order, in its own QueryInterface:
//     int QueryInterface(boost::any& request) override {
//         return AnswerQuery<IQRDMain, IQRDSecond>(this, request);
//     }
// IQRDUnknown is answered through the first of them, so every query for it
// gives the same pointer. A class derived from one that already has this base
// answers through the inherited AnswerQuery, so shared-from-this stays single.
#include <boost/any.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "foundation/IQRDUnknown.h"
#include "foundation/QRDResultCodes.h"

template <typename T>
class CQRDAPIBaseClass : public boost::enable_shared_from_this<T> {
protected:
    CQRDAPIBaseClass() = default;
    // A copy is a new object: the base leaves its weak self pointer empty,
    // and assignment keeps each object's own.
    CQRDAPIBaseClass(const CQRDAPIBaseClass&) = default;
    CQRDAPIBaseClass& operator=(const CQRDAPIBaseClass&) = default;
    ~CQRDAPIBaseClass() = default;

    template <typename First, typename... Rest, typename Self>
    static int AnswerQuery(Self* self, boost::any& request) {
        int code = kNotAsked;
        (void)(Answer<First>(self, static_cast<First*>(self), request, code) ||
               Answer<IQRDUnknown>(self, static_cast<First*>(self), request, code) ||
               (Answer<Rest>(self, static_cast<Rest*>(self), request, code) || ...));
        return code == kNotAsked ? eNoInterface : code;
    }

private:
    static constexpr int kNotAsked = -1;

    // Only a request that holds exactly boost::shared_ptr<I>* matches; true
    // when it did, with the answer in code. A null holder has nowhere to put
    // the answer: 2, and nothing is written.
    template <typename I, typename Self>
    static bool Answer(Self* self, I* seen, boost::any& request, int& code) {
        boost::shared_ptr<I>** holder = boost::any_cast<boost::shared_ptr<I>*>(&request);
        if (!holder) return false;
        if (!*holder) {
            code = eNoInterface;
            return true;
        }
        // Throws boost::bad_weak_ptr when no shared pointer owns the object
        // (yet, or any more).
        // Held as void: the answer shares the count and sees the object as I,
        // even where T reaches I by more than one path.
        boost::enable_shared_from_this<T>& weakSelf = *self;
        const boost::shared_ptr<void> owner(weakSelf.shared_from_this());
        **holder = boost::shared_ptr<I>(owner, seen);
        code = eOK;
        return true;
    }
};
