#include "sdk/runtime/demo_run.h"

#include "core/runtime/id.h"

QZ_DemoRun::QZ_DemoRun() : id(tvc::utils::gen_id()) {}
QZ_DemoRun::~QZ_DemoRun() = default;
