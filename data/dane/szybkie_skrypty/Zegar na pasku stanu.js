
function zegar() {
    var t = new Date();
    var m = t.getMinutes(), s = t.getSeconds();
    window.status = t.getHours() + ":" + (m < 10 ? "0" : "") + m + ":" + (s < 10 ? "0" : "") + s;
    setTimeout("zegar()", 1000);
}
zegar();
// 
