#include "engine/Vexil_Set.h"

#include "engine/Vexil_Face.h"

Vexil_Set::Vexil_Set(void* hostSet_, Vexil_wrapper* engine_) : hostSet(hostSet_), engine(engine_) {}

Vexil_Set::~Vexil_Set() = default;
