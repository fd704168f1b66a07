// expect error 2:15 Множество может быть только из чисел от 0 до 255, как в Free Pascal: возьмите set of byte или диапазон, например set of 1..100.
var s: set of integer;
begin
end.
