expect("defaults", {tv_app.get_benchmark_duration(), tv_app.get_mem_test_size(), tv_app.get_benchmark_params()},
       {60000, 1024, 600, 800, "Off"})
expect("no data library", {tv_app.get_data_dynlib_filename()}, {"", 0})

expect("no title", tv_app.get_title_bar(), "")
tv_app.set_title_bar("mine")
tv_app.set_title_bar(nil)
expect("title", tv_app.get_title_bar(), "mine")
tv_app.set_current_artifact_counter(7)
expect("counters", {tv_app.get_artifact_counters()}, {7, 0, 0})

tv_app.set_data_float("a", 2.5)
tv_app.set_data_int("a", 7)
expect("each kind has its slot", {tv_app.get_data_float("a"), tv_app.get_data_int("a"), tv_app.get_data_4f("a")},
       {2.5, 7, 0, 0, 0, 1})
tv_app.set_data_4f("A", 1, 2, 3, 4)
expect("names keep their case", {tv_app.get_num_data(), tv_app.get_data_4f("A")}, {2, 1, 2, 3, 4})
expect("unknown name", {tv_app.is_data_available("b"), tv_app.get_data_4f("b")}, {0, 0, 0, 0, 0})

tv_app.set_data_int(5, 1)
tv_app.set_data_str("b", 5)
tv_app.set_data_str("b", "x", "y")
expect("numbers are neither names nor texts", {tv_app.get_num_data(), tv_app.get_data_4f(5)}, {2, 0})

tv_app.set_data_str("long", ("x"):rep(300))
expect("texts are cut", {#tv_app.get_data_str128("long"), #tv_app.get_data_str256("long")}, {127, 255})
tv_app.clear_data_list()
expect("cleared", {tv_app.get_num_data(), tv_app.get_data_str128("long")}, {0, ""})
