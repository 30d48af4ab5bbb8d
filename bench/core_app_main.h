#pragma once
// The main() of a benchmark program whose code needs a QCoreApplication (an event loop,
// sockets, files through Qt): included once, by that program's source.

#include <QCoreApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
